// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportDefinition.h"
#include "reports/engine/ReportRowSource.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The six printed reports: their layouts and the rows they read.
class PrintedReport
{
public:
    enum class Kind {
        ItemDetails,            // the detailed item list, of a collection or of one item
        BasicValue,             // count and totals of one collection
        SummaryValue,           // one line per item of one collection, then the totals
        CollectionValueBasic,   // count and totals over every collection
        CollectionValueSummary, // one line per collection, then the grand totals
        CollectionValueDetails  // per collection its items and totals, then the grand totals
    };

    struct Request
    {
        Kind kind = Kind::ItemDetails;
        QString collection;
        qint64 itemId = -1; // the detailed item list of this one item when not -1
        bool includeDescription = true;
        QStringList labels;  // the 46 field labels of the collection; empty: the default labels
        QString reportTitle; // the title option, at the top left of the value reports
        QString productTitle = defaultProductTitle();
    };

    static QString defaultProductTitle() { return QStringLiteral("Curiodex/Vaultry Edition"); }

    // The command-line names: details, basic, summary, all-basic, all-summary, all-details.
    static std::optional<Kind> kindFromName(const QString &name);
    static QStringList kindNames();
    static bool needsCollection(Kind kind);

    static ReportDefinition definition(const Request &request);
    static std::unique_ptr<ReportRowSource> rows(const QSqlDatabase &db, const Request &request);

private:
    static ReportDefinition itemDetails(const Request &request);
    static ReportDefinition collectionValue(const Request &request);
    static ReportDefinition allCollectionValue(const Request &request);
};
