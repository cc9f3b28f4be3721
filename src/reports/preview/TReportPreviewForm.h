#pragma once

#include "reports/html/ReportExport.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;
class ReportPages;

// The print preview of a report: one page at a time at a chosen zoom, paged from the keyboard,
// the mouse wheel and the tool bar; prints through the system's print dialog and saves as PDF
// (custom reports also as web pages). Not modal. Pages are laid out only as far as they are viewed,
// and only the page on show is drawn, so a long report opens at once.
class TReportPreviewForm : public QWidget
{
    Q_OBJECT

public:
    explicit TReportPreviewForm(std::unique_ptr<ReportPages> pages, QWidget *parent = nullptr);
    ~TReportPreviewForm() override;

    int currentPage() const { return m_page; } // 0-based
    void showPage(int index);
    int zoom() const { return m_zoom; } // percent
    void setZoom(int percent);
    // The picture of the page on show, at the zoom.
    QImage pageImage() const { return m_image; }
    // How many times a page has been drawn for the screen.
    int drawnPages() const { return m_drawn; }
    ReportPages &pages() { return *m_pages; }
    // For a report that shows the number of pages: lays out a few more pages to count them, and
    // once all are counted draws the page on show again with the count. True when all are counted.
    // Called from the event loop, a slice at a time, after the first page is on show.
    bool countMorePages();

    // Every page onto the printer; false when the printer fails.
    bool printTo(QPrinter &printer);
    // Writes the report as PDF (replacing the file only when whole); shows a failure.
    bool saveAsPdf(const QString &path);

    void FirstPageClick();
    void PriorPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintClick();
    void SaveClick();
    // Offers writing the report as web pages (HTML or XHTML), as custom reports allow.
    void enableWebExport();
    bool webExportEnabled() const { return actExportHtml != nullptr; }
    // Asks for the file and writes the report in the format; shows a failure.
    bool ExportClick(ReportExport::Format format);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void updateControls();
    void countInSlices();

    std::unique_ptr<ReportPages> m_pages;
    int m_page = 0;
    int m_zoom = 100;
    int m_drawn = 0;
    QImage m_image;
    QScrollArea *ScrollBox1;
    QLabel *PageImage;
    QLabel *PageLabel;
    QComboBox *ZoomBox;
    QAction *actFirst;
    QAction *actPrior;
    QAction *actNext;
    QAction *actLast;
    QAction *actClose;
    QAction *actExportHtml = nullptr;
    QAction *actExportXhtml = nullptr;
    QToolBar *m_toolBar;
};
