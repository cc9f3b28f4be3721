/*
 * Writes a report to PDF at 1200 dpi by pulling pages from the paginator one at a time and drawing
 * each with ReportRenderer. The painter begins on the first page, and each later page first asks
 * the writer for a new page. writeFile() writes through QSaveFile, so the target file is replaced
 * only when the whole write succeeds.
 */
#include "reports/ReportPdfWriter.h"

#include "reports/ReportPaginator.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace ReportPdfWriter {

bool write(ReportPaginator &paginator, QIODevice *device, QString *error, int *pages)
{
    QPdfWriter writer(device);
    const ReportPageSetup &setup = paginator.definition().page;
    writer.setPageLayout(setup.pageLayout());
    writer.setResolution(1200);
    writer.setTitle(paginator.definition().title);
    writer.setCreator(QStringLiteral("Curiodex"));
    QPainter painter;
    int count = 0;
    while (std::optional<LaidOutPage> page = paginator.nextPage()) {
        // Beginning a QPainter on a QPdfWriter opens its first page, so newPage() is needed only
        // from the second page on.
        if (count == 0) {
            if (!painter.begin(&writer)) {
                *error = QStringLiteral("Cannot start the PDF document.");
                return false;
            }
        } else if (!writer.newPage()) {
            *error = QStringLiteral("Cannot start a new page of the PDF document.");
            return false;
        }
        // The same resolution is used for both axes: 1200 dots per inch.
        ReportRenderer::drawPage(painter, *page, writer.resolution(), writer.resolution());
        ++count;
    }
    // Ending the painter completes the PDF document.
    if (painter.isActive())
        painter.end();
    if (pages)
        *pages = count;
    // A row-reading error fails the write even after pages were drawn; writeFile() then discards
    // the file.
    if (!paginator.error().isEmpty()) {
        *error = paginator.error();
        return false;
    }
    return true;
}

bool writeFile(ReportPaginator &paginator, const QString &path, QString *error, int *pages)
{
    // Paths in messages use the platform's separators.
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString());
        return false;
    }
    QString reason;
    if (!write(paginator, &file, &reason, pages)) {
        // Drops the temporary file and leaves any existing file at the path as it was.
        file.cancelWriting();
        *error = QStringLiteral("Cannot write %1: %2").arg(shown, reason);
        return false;
    }
    // The write can still fail when the temporary file replaces the target.
    if (!file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString());
        return false;
    }
    return true;
}

} // namespace ReportPdfWriter
