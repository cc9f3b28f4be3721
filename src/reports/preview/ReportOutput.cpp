// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/preview/ReportOutput.h"

#include "common/OutputGuard.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/html/ReportPagesHtml.h"
#include "widgets/BackgroundWork.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <limits>

namespace ReportOutput {

bool layOutAll(QWidget *parent, ReportPages &pages)
{
    // A report already complete skips the dialog and goes straight to the error check.
    if (!pages.complete()) {
        // A range of 0 to 0 makes the dialog a busy indicator with no percentage; the label names
        // the next page, available() + 1.
        QProgressDialog progress(QStringLiteral("Laying out page %1").arg(pages.available() + 1),
                                 QStringLiteral("Cancel"), 0, 0, parent);
        progress.setWindowTitle(pages.definition().title);
        progress.setWindowModality(Qt::WindowModal);
        // The dialog appears only when the layout takes longer than 400 ms.
        progress.setMinimumDuration(400);
        while (!pages.complete()) {
            QElapsedTimer slice;
            slice.start();
            // No limit on the page count; each round gets a fresh timer, and the predicate stops
            // layOutMore after 40 ms so events can be handled. A true result ends the loop at
            // once.
            if (pages.layOutMore(std::numeric_limits<int>::max(), [&slice] { return slice.hasExpired(40); }))
                break;
            // A failure ends the loop; it is reported after the loop.
            if (!pages.error().isEmpty())
                break;
            progress.setLabelText(QStringLiteral("Laying out page %1").arg(pages.available() + 1));
            // Setting the value lets the dialog check its minimum duration and show itself.
            progress.setValue(0);
            // Lets the windows redraw and the Cancel click arrive between rounds.
            QCoreApplication::processEvents();
            // Cancelling returns false without a message; pages laid out so far remain.
            if (progress.wasCanceled())
                return false;
        }
    }
    // Reached after a complete layout or a break; either may carry an error.
    if (!pages.error().isEmpty()) {
        ShowMessage(MessageKind::Error, pages.error());
        return false;
    }
    return true;
}

bool layOutFirstPage(QWidget *parent, ReportPages &pages)
{
    // The lambdas capture a pointer: the work lays out one page, and the cancel callback stops the
    // pages from the window's Cancel.
    ReportPages *laidOut = &pages;
    RunInBackground(
        parent, QStringLiteral("Reading the items..."),
        [laidOut](const WorkProgress &) { return laidOut->layOutMore(1); }, [laidOut] { laidOut->cancel(); });
    // False when stopped, or when no page came out and there is an error; an error after the first
    // page still returns true here.
    if (pages.stopped() || (pages.available() == 0 && !pages.error().isEmpty())) {
        ShowMessage(MessageKind::Error, pages.error());
        return false;
    }
    return true;
}

bool printTo(ReportPages &pages, QPrinter &printer)
{
    BusyCursor busy;
    printer.setDocName(pages.definition().title);
    printer.setPageLayout(pages.definition().page.pageLayout());
    // Full page puts the painter's origin at the paper's corner, matching the zero-margin layout
    // set above.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int count = pages.count();
    // The printer's range is 1-based, 0 when none is set; it becomes 0-based indexes with `to`
    // exclusive. Range 2 to 20 of a 10-page report: i runs from 1 to 9.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    for (int i = from; i < to; ++i) {
        // A new sheet before every page but the first; a failing one stops the job.
        if (i > from && !printer.newPage())
            return false;
        // The total count goes to each page so page-count variables print it.
        ReportRenderer::drawPage(painter, *pages.page(i), printer.logicalDpiX(), printer.logicalDpiY(), count);
    }
    // The result of end() tells whether the job finished.
    return painter.end();
}

bool print(QWidget *parent, ReportPages &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog so it opens with the report's paper and orientation.
    printer.setDocName(pages.definition().title);
    printer.setPageLayout(pages.definition().page.pageLayout());
    // Printer first, then every page laid out, since a range and the page count need the whole
    // report; cancelling either returns false.
    if (!ChoosePrinter(parent, &printer) || !layOutAll(parent, pages))
        return false;
    if (printTo(pages, printer))
        return true;
    ShowMessage(MessageKind::Error, QStringLiteral("The report could not be printed."));
    return false;
}

QString choosePath(QWidget *parent, ReportExport::Format format, const QString &reportName)
{
    const QString suffix = ReportExport::suffix(format);
    // The suggested name is the report's name and the suffix: "Sales" with "pdf" gives
    // "Sales.pdf"; with no name nothing is suggested.
    return ChooseSaveFile(parent, ReportExport::caption(format), QDir::homePath(), ReportExport::filter(format), suffix,
                          reportName.isEmpty() ? QString() : reportName + u'.' + suffix);
}

bool mayReplace(ReportPages &pages, ReportExport::Format format, const QString &path, const QString &databasePath)
{
    // PDF makes one file; the web formats make the list ReportPagesHtml::files gives for the path.
    const QStringList made =
        format == ReportExport::Format::Pdf ? QStringList{path} : ReportPagesHtml::files(pages, path);
    const OutputGuard guard(databasePath);
    QStringList existing;
    for (const QString &file : made)
        if (QFileInfo::exists(file) && guard.mayWrite(file))
            existing.append(QDir::toNativeSeparators(file));
    if (existing.isEmpty())
        return true;
    // One file is named; more are told as the first and a count of the rest: four existing files
    // read "X and 3 more files".
    const QString question =
        existing.size() == 1
            ? QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(existing.first())
            : QStringLiteral("%1 and %2 more files of this report already exist.\nDo you want to replace them?")
                  .arg(existing.first())
                  .arg(existing.size() - 1);
    return ShowMessage(MessageKind::Confirmation, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool write(ReportPages &pages, ReportExport::Format format, const QString &path, const QString &databasePath)
{
    QString error;
    bool written = false;
    {
        // The busy cursor ends with this block, before any message box appears.
        BusyCursor busy;
        written = ReportExport::write(pages, format, path, databasePath, &error);
    }
    if (!written)
        ShowMessage(MessageKind::Error, error);
    return written;
}

QString savedText(const QString &path)
{
    return QStringLiteral("Saved as %1").arg(QDir::toNativeSeparators(path));
}

bool exportTo(QWidget *parent, ReportPages &pages, ReportExport::Format format, const QString &reportName,
              const QString &databasePath)
{
    const QString path = choosePath(parent, format, reportName);
    // Path, then layout, then replacement; each refusal or cancel stops the chain before writing.
    if (path.isEmpty() || !layOutAll(parent, pages) || !mayReplace(pages, format, path, databasePath))
        return false;
    return write(pages, format, path, databasePath);
}

} // namespace ReportOutput
