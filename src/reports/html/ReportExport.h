// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ReportPages;

// Writing a laid-out report to a file: a PDF document, or web pages (HTML or XHTML, one file per
// page). Never over the database's own files.
namespace ReportExport {

enum class Format { Pdf, Html, Xhtml };

// The command's caption without the dots: "Export as PDF", "Export as HTML", "Export as XHTML".
QString caption(Format format);
// The file dialog's filter ("PDF Files (*.pdf)|*.pdf") and the suffix it adds.
QString filter(Format format);
QString suffix(Format format);

// False with a text for the user when a file cannot be written.
bool write(ReportPages &pages, Format format, const QString &path, const QString &databasePath, QString *error);

} // namespace ReportExport
