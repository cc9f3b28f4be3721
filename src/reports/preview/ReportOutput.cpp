#include "reports/preview/ReportOutput.h"

#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialogs.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

namespace ReportOutput {

bool printTo(ReportPages &pages, QPrinter &printer)
{
    BusyCursor busy;
    printer.setDocName(pages.definition().title);
    printer.setPageLayout(pages.definition().page.pageLayout());
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int count = pages.count();
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    for (int i = from; i < to; ++i) {
        if (i > from && !printer.newPage())
            return false;
        ReportRenderer::drawPage(painter, *pages.page(i), printer.logicalDpiX(), printer.logicalDpiY(), count);
    }
    return painter.end();
}

bool print(QWidget *parent, ReportPages &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.definition().title);
    printer.setPageLayout(pages.definition().page.pageLayout());
    if (!ChoosePrinter(parent, &printer))
        return false;
    if (printTo(pages, printer))
        return true;
    ShowMessage(MessageKind::Error, QStringLiteral("The report could not be printed."));
    return false;
}

bool exportTo(QWidget *parent, ReportPages &pages, ReportExport::Format format, const QString &reportName,
              const QString &databasePath)
{
    const QString suffix = ReportExport::suffix(format);
    const QString path =
        ChooseSaveFile(parent, ReportExport::caption(format), QDir::homePath(), ReportExport::filter(format), suffix,
                       reportName.isEmpty() ? QString() : reportName + u'.' + suffix);
    if (path.isEmpty())
        return false;
    QString error;
    bool written = false;
    {
        BusyCursor busy;
        written = ReportExport::write(pages, format, path, databasePath, &error);
    }
    if (!written)
        ShowMessage(MessageKind::Error, error);
    return written;
}

} // namespace ReportOutput
