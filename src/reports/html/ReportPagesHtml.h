// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class ReportPages;

// A laid-out report written as web pages: one file per page, with links to the previous and next
// pages shown as "<<" and ">>", and its pictures as files beside the pages. Every text is escaped;
// the pages pass the W3C's checker as HTML and as XHTML.
namespace ReportPagesHtml {

enum class Flavour { Html, Xhtml };

// Writes every page. `path` names the first page; the others are named after it with their page
// number. Refuses the database's own files (`databasePath`). False with a text for the user when a
// file cannot be written or the pages fail (their rows cannot be read, or they were stopped): the
// files written for the report are then taken away again, and the first page is left as it was.
// `pagesWritten` gives the number of pages written.
bool write(ReportPages &pages, const QString &path, Flavour flavour, const QString &databasePath, QString *error,
           int *pagesWritten = nullptr);
// Every file write() makes for these pages (all of them laid out first): the pages, then each
// page's pictures.
QStringList files(ReportPages &pages, const QString &path);

} // namespace ReportPagesHtml
