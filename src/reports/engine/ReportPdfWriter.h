// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"

#include <QString>
#include <functional>
#include <optional>

class QIODevice;
class ReportPaginator;
class ReportPages;
struct ReportDefinition;

// Writes every page a paginator gives as a PDF document; texts stay texts, fonts are embedded.
// Pages are drawn as they are laid out and not kept, so memory does not grow with the page count.
namespace ReportPdfWriter {

// Gives the pages in turn, then nothing.
using PageSupplier = std::function<std::optional<LaidOutPage>()>;

// False with a reason when the device fails. Texts that show the number of pages show `pageCount`.
bool write(const ReportDefinition &definition, const PageSupplier &next, QIODevice *device, QString *error,
           int *pages = nullptr, int pageCount = 0);
// False with a reason when the rows or the device fail. A report that shows the number of pages is
// laid out to its end before the first page is written.
bool write(ReportPaginator &paginator, QIODevice *device, QString *error, int *pages = nullptr);

// Writes to a temporary file beside `path` that replaces it only once the whole report is written.
bool writeFile(ReportPaginator &paginator, const QString &path, const QString &databasePath, QString *error,
               int *pages = nullptr);
// The same for pages already laid out (the rest are laid out as they are written, or counted first
// when the report shows the number of pages).
bool writeFile(ReportPages &pages, const QString &path, const QString &databasePath, QString *error);

} // namespace ReportPdfWriter
