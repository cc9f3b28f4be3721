/*
 * Writing report pages as web pages always fails: `error` gets a translated message and
 * `pagesWritten` gets zero. The pages, path and flavour are never read.
 */
#include "reports/ReportPagesHtml.h"

#include <QCoreApplication>

// Placeholder until the page writer lands.
namespace ReportPagesHtml {

bool write(ReportPages &, const QString &, Flavour, const QString &, QString *error, int *pagesWritten)
{
    if (error)
        *error = QCoreApplication::translate("ReportPagesHtml", "Exporting reports as web pages is not available yet.");
    if (pagesWritten)
        *pagesWritten = 0;
    return false;
}

} // namespace ReportPagesHtml
