// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/CustomReportRun.h"

#include "reports/custom/DataDictionary.h"
#include "reports/custom/LayoutColumns.h"
#include "reports/custom/ReportLayout.h"
#include "reports/custom/ReportQuerySource.h"
#include "reports/engine/ReportPages.h"
#include "store/Money.h"
#include "store/QueryStop.h"

namespace CustomReportRun {

// Only forwards to DataDictionary::rebuild, so the dictionary always comes from lists the data
// module has just rebuilt.
bool prepare(TDataModule1 &dm, const QString &collectionName, DataDictionary *dictionary, QString *error)
{
    return DataDictionary::rebuild(dm, collectionName, dictionary, error);
}

std::unique_ptr<ReportPages> pages(const QString &databasePath, const DataDictionary &dictionary,
                                   const ReportLayout &layout, const QString &collectionName, QString *error,
                                   std::shared_ptr<QueryStop> stop)
{
    // A fresh stop is made when none is given, so the row source and the pages always share one.
    if (!stop)
        stop = std::make_shared<QueryStop>();
    // Opened here so that a query that does not fit is reported before any page is asked for. The
    // rows are read once, under the pages' stop; the pages keep what was laid out.
    std::unique_ptr<ReportQuerySource> rows =
        ReportQuerySource::open(databasePath, dictionary, layout.query, error, stop);
    if (!rows)
        return nullptr;
    // A layout that shows a column the query does not read fails here with the unreadProblem text,
    // before any page exists.
    if (const QString unread = LayoutColumns::unreadProblem(layout.definition, rows->columns(), dictionary);
        !unread.isEmpty()) {
        if (error)
            *error = unread;
        return nullptr;
    }

    ReportPaginator::Options options;
    options.reportName = layout.name;
    options.collectionName = collectionName;
    options.fieldAliases = dictionary.aliasMap();

    // The paginator takes over the row source, and the pages take the paginator with the same stop
    // the rows read under.
    return std::make_unique<ReportPages>(
        std::make_unique<ReportPaginator>(layout.definition, std::move(rows), options), ReportPages::DefaultHeld,
        stop);
}

bool firstRows(const QString &databasePath, const DataDictionary &dictionary, const ReportQuery &query, int limit,
               QStringList *columns, QList<QStringList> *rows, QString *error)
{
    const std::unique_ptr<ReportQuerySource> source = ReportQuerySource::open(databasePath, dictionary, query, error);
    if (!source)
        return false;
    *columns = source->columns();
    rows->clear();
    ReportRow row;
    // Reading ends at `limit` rows or when next() gives no more; with a limit of 0 or less no row
    // is read.
    while (rows->size() < limit && source->next(&row)) {
        QStringList texts;
        for (const QString &column : std::as_const(*columns)) {
            const QVariant value = row.value(column);
            // Money values go through toCurrencyString and booleans become Yes or No. Any other
            // value uses QVariant::toString, so a missing column gives an empty text.
            if (value.metaType() == QMetaType::fromType<Money>())
                texts.append(value.value<Money>().toCurrencyString());
            else if (value.typeId() == QMetaType::Bool)
                texts.append(value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
            else
                texts.append(value.toString());
        }
        rows->append(texts);
    }
    // A false from next() does not tell the end from a failure, so the source's error decides.
    // Rows read before a failure stay in `rows` while false is returned.
    if (!source->error().isEmpty()) {
        if (error)
            *error = source->error();
        return false;
    }
    return true;
}

// An open failure is returned first; only a query that opens is checked for layout columns it does
// not read.
QString dataProblem(const QString &databasePath, const DataDictionary &dictionary, const ReportLayout &layout)
{
    QString error;
    const std::unique_ptr<ReportQuerySource> source =
        ReportQuerySource::open(databasePath, dictionary, layout.query, &error);
    if (!source)
        return error;
    return LayoutColumns::unreadProblem(layout.definition, source->columns(), dictionary);
}

} // namespace CustomReportRun
