#pragma once

#include <QString>

class QIODevice;
class ReportPaginator;

// Writes every page a paginator gives as a PDF document; texts stay texts, fonts are embedded.
// Pages are drawn as they are laid out and not kept, so memory does not grow with the page count.
namespace ReportPdfWriter {

// False with a reason when the rows or the device fail.
bool write(ReportPaginator &paginator, QIODevice *device, QString *error, int *pages = nullptr);

// Writes to a temporary file beside `path` that replaces it only once the whole report is written.
bool writeFile(ReportPaginator &paginator, const QString &path, QString *error, int *pages = nullptr);

} // namespace ReportPdfWriter
