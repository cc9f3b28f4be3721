#include "reports/custom/CustomReportRun.h"

#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportLayout.h"
#include "reports/custom/ReportQuerySource.h"
#include "reports/engine/ReportPages.h"
#include "store/QueryStop.h"

namespace CustomReportRun {

bool prepare(TDataModule1 &dm, const QString &collectionName, DataDictionary *dictionary, QString *error)
{
    return DataDictionary::rebuild(dm, collectionName, dictionary, error);
}

std::unique_ptr<ReportPages> pages(const QString &databasePath, const DataDictionary &dictionary,
                                   const ReportLayout &layout, const QString &collectionName, QString *error,
                                   std::shared_ptr<QueryStop> stop)
{
    if (!stop)
        stop = std::make_shared<QueryStop>();
    // Opened here so that a query that does not fit is reported before any page is asked for. The
    // rows are read once, under the pages' stop; the pages keep what was laid out.
    std::unique_ptr<ReportQuerySource> rows =
        ReportQuerySource::open(databasePath, dictionary, layout.query, error, stop);
    if (!rows)
        return nullptr;

    ReportPaginator::Options options;
    options.reportName = layout.name;
    options.collectionName = collectionName;
    options.fieldAliases = dictionary.aliasMap();

    return std::make_unique<ReportPages>(
        std::make_unique<ReportPaginator>(layout.definition, std::move(rows), options), ReportPages::DefaultHeld,
        stop);
}

} // namespace CustomReportRun
