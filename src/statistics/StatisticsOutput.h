// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsChoice.h"
#include "statistics/StatisticsGroup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The statistics as text for the command line: a table to read, comma-separated values or JSON for
// programs. Amounts are exact: in the currency of the locale in the table, plain decimal text with
// the point ("1234.5", "-0.0001") in CSV and JSON.
class StatisticsOutput
{
public:
    enum class Format { Table, Csv, Json };
    static std::optional<Format> formatOf(const QString &key);

    // An empty collection name stands for all collections. Labels are the collection's 46 field labels.
    StatisticsOutput(const QString &collection, const StatisticsTotals &summary, const QStringList &fieldLabels);

    // Adds the groups to what is written (in their order).
    void setGroups(const StatisticsChoice::Grouping &grouping, const StatisticsGroups &groups);

    QByteArray write(Format format) const;

private:
    QString table() const;
    QByteArray csv() const;
    QByteArray json() const;
    QStringList headings() const;
    bool hasCumulative() const { return m_grouping.kind == StatisticsChoice::Grouping::Kind::PurchaseYear; }

    QString m_collection;
    StatisticsTotals m_summary;
    QStringList m_labels;
    StatisticsChoice::Grouping m_grouping;
    StatisticsGroups m_groups;
};
