// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/html/ReportExport.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolBar;
class ReportPages;

// The print preview of a report: one page at a time at a chosen zoom, paged from the keyboard,
// the mouse wheel and the tool bar; prints through the system's print dialog and saves as PDF
// (custom reports also as web pages). Not modal. The first page shows at once; the rest are laid
// out a slice at a time while the event loop goes on, so the window never freezes. What needs a
// page not yet laid out (the last page, a page number typed, printing, a file) waits with
// "Laying out page N" and a Cancel in the tool bar. Only the page on show is drawn.
class TReportPreviewForm : public QWidget
{
    Q_OBJECT

public:
    explicit TReportPreviewForm(std::unique_ptr<ReportPages> pages, QWidget *parent = nullptr);
    ~TReportPreviewForm() override;

    int currentPage() const { return m_page; } // 0-based
    // Shows the page, or the last one laid out when there is no such page.
    void showPage(int index);
    int zoom() const { return m_zoom; } // percent
    void setZoom(int percent);
    // The picture of the page on show, at the zoom.
    QImage pageImage() const { return m_image; }
    // How many times a page has been drawn for the screen.
    int drawnPages() const { return m_drawn; }
    ReportPages &pages() { return *m_pages; }
    QString pageLabelText() const;
    QString statusText() const;

    // Lays out the next slice of pages (what the event loop does while the window is open); once
    // all are laid out, draws the page on show again when it shows the number of pages, and runs
    // what was waiting for the pages. True once all pages are laid out.
    bool layOutSlice();
    // Whether something waits for pages to be laid out (the progress and Cancel are on show).
    bool waiting() const { return bool(m_then); }
    QString progressText() const;
    // Drops what waits for the pages; nothing is printed or written.
    void CancelClick();
    // Looks whether the items changed since the report was laid out (done every few seconds while
    // the window is open); if so, and the report can be laid out again, the tool bar says so and
    // offers Refresh. The pages on show stay as they are until then.
    void checkForChanges();
    bool refreshOffered() const;
    // Lays the report out afresh from the items as they are now.
    void RefreshClick();

    // Every page onto the printer; false when the printer fails.
    bool printTo(QPrinter &printer);
    // Writes the report as PDF (replacing the file only when whole); shows a failure.
    bool saveAsPdf(const QString &path);

    void FirstPageClick();
    void PriorPageClick();
    void NextPageClick();
    void LastPageClick();
    // Goes to the page with this number (1 is the first).
    void GoToPageClick(int number);
    void PrintClick();
    void SaveClick();
    // Offers writing the report as web pages (HTML or XHTML), as custom reports allow.
    void enableWebExport();
    bool webExportEnabled() const { return actExportHtml != nullptr; }
    // Asks for the file, lays out what is missing and writes the report in the format; shows a
    // failure and, in the status line, where the file went. False when cancelled at once.
    bool ExportClick(ReportExport::Format format);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void updateControls();
    void zoomStep(int steps);
    // Runs `then` once the page at `index` is laid out (all of them for -1): at once when it is.
    void whenLaidOut(int index, std::function<void()> then);
    bool reached() const;
    void scheduleSlice();
    void showError();

    std::unique_ptr<ReportPages> m_pages;
    int m_page = 0;
    int m_zoom = 100;
    int m_drawn = 0;
    QImage m_image;
    int m_target = -1;            // the page waited for; -1 all
    std::function<void()> m_then; // what waits for it
    bool m_errorShown = false;
    QTimer m_slices;
    QTimer m_watch;
    qint64 m_stamp = 0; // the data when the report was laid out
    QScrollArea *ScrollBox1;
    QLabel *PageImage;
    QLabel *PageLabel;
    QLineEdit *PageEdit;
    QComboBox *ZoomBox;
    QLabel *ProgressLabel;
    QStatusBar *StatusLine;
    QAction *actFirst;
    QAction *actPrior;
    QAction *actNext;
    QAction *actLast;
    QAction *actProgress;
    QAction *actCancel;
    QAction *actChanged;
    QAction *actRefresh;
    QAction *actClose;
    QAction *actExportHtml = nullptr;
    QAction *actExportXhtml = nullptr;
    QToolBar *m_toolBar;
};
