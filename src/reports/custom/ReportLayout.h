// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportDefinition.h"
#include "reports/custom/ReportQuery.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A custom report as it is stored: its name, its layout (bands and elements) and its data, kept as
// one JSON document { "schemaVersion": N, "name": ..., "definition": {...}, "query": {...} }.
// A document of an older format is brought up to date, step by step, when it is read.
struct ReportLayout
{
    static constexpr int CurrentSchemaVersion = 1;
    // The largest document read; the largest real layouts take a few hundred kilobytes.
    static constexpr qsizetype MostBytes = qsizetype(8) << 20;

    QString name;
    ReportDefinition definition;
    ReportQuery query;

    bool operator==(const ReportLayout &) const = default;

    QJsonObject toJson() const;
    // The document as compact UTF-8 JSON text.
    QByteArray toBytes() const;

    // False with a text for the user, and `layout` untouched, when the document is damaged, has the
    // wrong shape or was written by a newer version of the program.
    static bool fromJson(const QJsonObject &document, ReportLayout *layout, QString *error);
    static bool fromBytes(const QByteArray &bytes, ReportLayout *layout, QString *error);
};
