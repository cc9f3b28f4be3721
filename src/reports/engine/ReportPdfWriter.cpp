#include "reports/engine/ReportPdfWriter.h"

#include "common/OutputFile.h"

#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportRenderer.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <deque>

namespace ReportPdfWriter {

bool write(const ReportDefinition &definition, const PageSupplier &next, QIODevice *device, QString *error, int *pages,
           int pageCount)
{
    QPdfWriter writer(device);
    writer.setPageLayout(definition.page.pageLayout());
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
        ReportRenderer::drawPage(painter, *page, writer.resolution(), writer.resolution(), pageCount);
        ++count;
    }
    if (painter.isActive())
        painter.end();
    if (pages)
        *pages = count;
    return true;
}

bool write(ReportPaginator &paginator, QIODevice *device, QString *error, int *pages)
{
    if (ReportPaginator::usesPageCount(paginator.definition())) {
        std::deque<LaidOutPage> all;
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            all.push_back(std::move(*page));
        const int count = int(all.size());
        const PageSupplier next = [&all]() -> std::optional<LaidOutPage> {
            if (all.empty())
                return std::nullopt;
            LaidOutPage page = std::move(all.front());
            all.pop_front();
            return page;
        };
        if (!write(paginator.definition(), next, device, error, pages, count))
            return false;
    } else if (!write(
                   paginator.definition(), [&paginator] { return paginator.nextPage(); }, device, error, pages)) {
        return false;
    }
    if (!paginator.error().isEmpty()) {
        *error = paginator.error();
        return false;
    }
    return true;
}

bool writeFile(ReportPaginator &paginator, const QString &path, const QString &databasePath, QString *error, int *pages)
{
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
            const PageSupplier next = [&]() -> std::optional<LaidOutPage> {
                const LaidOutPage *page = pages.page(index++);
                return page ? std::optional<LaidOutPage>(*page) : std::nullopt;
            };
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
