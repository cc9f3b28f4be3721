// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportPdfWriter.h"

#include "common/OutputFile.h"

#include "reports/engine/ReportPageFile.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportRenderer.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace ReportPdfWriter {

// The first page begins the painter on the writer, and every later page asks for a new page first.
// Each page is drawn at the writer's resolution on both axes. If no page comes, the painter is
// never begun and zero pages are reported.
bool write(const ReportDefinition &definition, const PageSupplier &next, QIODevice *device, QString *error, int *pages,
           int pageCount)
{
    QPdfWriter writer(device);
    writer.setPageLayout(definition.page.pageLayout());
    // Page boxes are in inches, so a 1-inch box spans 1200 device units.
    writer.setResolution(1200);
    writer.setTitle(definition.title);
    writer.setCreator(QStringLiteral("Curiodex"));
    QPainter painter;
    int count = 0;
    while (std::optional<LaidOutPage> page = next()) {
        if (count == 0) {
            if (!painter.begin(&writer)) {
                *error = QStringLiteral("Cannot start the PDF document.");
                return false;
            }
        } else if (!writer.newPage()) {
            *error = QStringLiteral("Cannot start a new page of the PDF document.");
            return false;
        }
        // A pageCount of 0 means the number of pages is unknown, so texts that show it keep their
        // unknown mark.
        ReportRenderer::drawPage(painter, *page, writer.resolution(), writer.resolution(), pageCount);
        ++count;
    }
    // The painter is active only when at least one page was begun.
    if (painter.isActive())
        painter.end();
    if (pages)
        *pages = count;
    return true;
}

bool write(ReportPaginator &paginator, QIODevice *device, QString *error, int *pages)
{
    // The number of pages is known only after the last page is laid out. So every page is stored
    // first, and then the pages are read back by index with the final count.
    if (ReportPaginator::usesPageCount(paginator.definition())) {
        // Counted first, the pages wait in a page file rather than in memory.
        ReportPageFile laidOut;
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            if (!laidOut.append(*page)) {
                *error = laidOut.error();
                return false;
            }
        int index = 0;
        // index is captured by reference and goes 0, 1, 2, … with each call, until read gives
        // nothing.
        const PageSupplier next = [&laidOut, &index]() { return laidOut.read(index++); };
        if (!write(paginator.definition(), next, device, error, pages, laidOut.count()))
            return false;
        // A failed read also ends the page loop, so the file's error is checked after writing.
        if (!laidOut.error().isEmpty()) {
            *error = laidOut.error();
            return false;
        }
    } else if (!write(
                   paginator.definition(), [&paginator] { return paginator.nextPage(); }, device, error, pages)) {
        return false;
    }
    // nextPage gives nothing once the rows fail, which ends the document early. The paginator's
    // error is checked last so that a short document is reported as a failure.
    if (!paginator.error().isEmpty()) {
        *error = paginator.error();
        return false;
    }
    return true;
}

bool writeFile(ReportPaginator &paginator, const QString &path, const QString &databasePath, QString *error, int *pages)
{
    // The writer callback's reason becomes the caller's error.
    return OutputFile::writeWhole(
        path, databasePath, [&](QIODevice *device, QString *reason) { return write(paginator, device, reason, pages); },
        error);
}

bool writeFile(ReportPages &pages, const QString &path, const QString &databasePath, QString *error)
{
    return OutputFile::writeWhole(
        path, databasePath,
        [&](QIODevice *device, QString *reason) {
            int index = 0;
            // Each call copies the next laid-out page into the optional, or gives nothing past the
            // end.
            const PageSupplier next = [&]() -> std::optional<LaidOutPage> {
                const LaidOutPage *page = pages.page(index++);
                return page ? std::optional<LaidOutPage>(*page) : std::nullopt;
            };
            // The count is passed only for reports that show it; 0 leaves it unknown.
            const int count = pages.usesPageCount() ? pages.count() : 0;
            if (!write(pages.definition(), next, device, reason, nullptr, count))
                return false;
            if (!pages.error().isEmpty()) {
                *reason = pages.error();
                return false;
            }
            return true;
        },
        error);
}

} // namespace ReportPdfWriter
