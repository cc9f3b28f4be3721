#pragma once

#include "reports/html/ReportExport.h"

#include <QString>

class QPrinter;
class QWidget;
class ReportPages;

// Printing a laid-out report and writing it to a file, with the dialogs that ask how and where and
// the messages that tell a failure. Shared by the preview and the report explorer.
namespace ReportOutput {

// Every page onto the printer (the printer's page range when one is set); false when it fails.
bool printTo(ReportPages &pages, QPrinter &printer);
// The system print dialog, then the pages onto the chosen printer. False when cancelled or failed
// (the failure is shown).
bool print(QWidget *parent, ReportPages &pages);
// Asks for the file (offering the report's name), then writes it. False when cancelled or failed
// (the failure is shown).
bool exportTo(QWidget *parent, ReportPages &pages, ReportExport::Format format, const QString &reportName,
              const QString &databasePath);

} // namespace ReportOutput
