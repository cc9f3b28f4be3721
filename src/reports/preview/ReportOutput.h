// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/html/ReportExport.h"

#include <QString>

class QPrinter;
class QWidget;
class ReportPages;

// Printing a laid-out report and writing it to a file, with the dialogs that ask how and where and
// the messages that tell a failure. Shared by the preview and the report explorer.
namespace ReportOutput {

// Lays out the pages not laid out yet, a few at a time between events, under a progress dialog
// ("Laying out page N") whose Cancel stops it. True once every page is laid out; false when
// cancelled or when the pages failed (the failure is shown).
bool layOutAll(QWidget *parent, ReportPages &pages);
// Lays out the first page on a thread of its own under a progress window with Cancel, so that a
// query whose first row takes long (a sort of many items, or a statement that never ends) keeps the
// windows drawing themselves and can be stopped. False when cancelled or when the report cannot be
// read (the reason is shown).
bool layOutFirstPage(QWidget *parent, ReportPages &pages);
// Every page onto the printer (the printer's page range when one is set); false when it fails.
bool printTo(ReportPages &pages, QPrinter &printer);
// The system print dialog, then the pages onto the chosen printer. False when cancelled or failed
// (the failure is shown).
bool print(QWidget *parent, ReportPages &pages);
// Asks where to write the report in the format, offering the report's name; empty when cancelled.
QString choosePath(QWidget *parent, ReportExport::Format format, const QString &reportName);
// Whether the report may be written at `path`: true when none of the files it makes exists yet
// (for web pages: its pages and pictures beside the first), or when the user agrees to replace them.
// The database's own files are not asked about: writing refuses them anyway.
bool mayReplace(ReportPages &pages, ReportExport::Format format, const QString &path, const QString &databasePath);
// Writes the report (every page laid out first); shows a failure.
bool write(ReportPages &pages, ReportExport::Format format, const QString &path, const QString &databasePath);
// The status text that tells where a report went.
QString savedText(const QString &path);
// Asks for the file (offering the report's name) and before replacing one, then writes it. False
// when cancelled or failed (the failure is shown).
bool exportTo(QWidget *parent, ReportPages &pages, ReportExport::Format format, const QString &reportName,
              const QString &databasePath);

} // namespace ReportOutput
