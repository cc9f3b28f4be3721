// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/preview/TReportPreviewForm.h"

#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/preview/ReportOutput.h"
#include "store/DataStamp.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {
// The zoom percentages offered; setZoom keeps the zoom between the first and last, and zoomStep
// moves along this list.
const QList<int> ZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300};
// How long one slice of laying out may keep the event loop waiting.
constexpr int SliceMilliseconds = 40;

QString databasePath()
{
    // Empty when there is no data module.
    return DataModule1 ? DataModule1->databasePath() : QString();
}

qint64 dataStamp()
{
    // 0 when there is no data module, so checkForChanges then sees no change.
    return DataModule1 ? DataStamp(DataModule1->database()) : 0;
}
} // namespace

// The form owns the pages from here on.
TReportPreviewForm::TReportPreviewForm(std::unique_ptr<ReportPages> pages, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_pages(std::move(pages))
{
    setWindowTitle(m_pages->definition().title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = m_toolBar = new QToolBar(this);
    layout->addWidget(bar);
    actFirst = bar->addAction(QStringLiteral("First"), this, &TReportPreviewForm::FirstPageClick);
    actPrior = bar->addAction(QStringLiteral("Prior"), this, &TReportPreviewForm::PriorPageClick);
    PageLabel = new QLabel(bar);
    PageLabel->setAlignment(Qt::AlignCenter);
    // Wide enough for the longest text it shows, so the buttons after it never move.
    PageLabel->setFixedWidth(PageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Page 8888888 of 8888888")) +
                             12);
    bar->addWidget(PageLabel);
    actNext = bar->addAction(QStringLiteral("Next"), this, &TReportPreviewForm::NextPageClick);
    actLast = bar->addAction(QStringLiteral("Last"), this, &TReportPreviewForm::LastPageClick);
    PageEdit = new QLineEdit(bar);
    // With the validator, returnPressed is emitted only for text between 1 and 99999999, so the
    // handler gets a page number of 1 or more.
    PageEdit->setValidator(new QIntValidator(1, 99999999, PageEdit));
    PageEdit->setPlaceholderText(QStringLiteral("Go to"));
    PageEdit->setToolTip(QStringLiteral("Type a page number and press Enter"));
    PageEdit->setFixedWidth(PageEdit->fontMetrics().horizontalAdvance(QStringLiteral("88888888")) + 16);
    bar->addWidget(PageEdit);
    connect(PageEdit, &QLineEdit::returnPressed, this, [this] {
        // The number typed is 1-based; clearing brings the placeholder back.
        GoToPageClick(PageEdit->text().toInt());
        PageEdit->clear();
    });
    bar->addSeparator();
    ZoomBox = new QComboBox(bar);
    for (const int step : ZoomSteps)
        ZoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    bar->addWidget(ZoomBox);
    // activated fires only on a user's choice, so setZoom setting the index does not call back
    // here.
    connect(ZoomBox, &QComboBox::activated, this, [this](int index) { setZoom(ZoomBox->itemData(index).toInt()); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Print..."), this, &TReportPreviewForm::PrintClick);
    bar->addAction(QStringLiteral("Save as PDF..."), this, &TReportPreviewForm::SaveClick);
    actClose = bar->addAction(QStringLiteral("Close"), this, &QWidget::close);
    bar->addSeparator();
    ProgressLabel = new QLabel(bar);
    // A widget in a toolbar is hidden through the action addWidget returns, hence actProgress.
    actProgress = bar->addWidget(ProgressLabel);
    actCancel = bar->addAction(QStringLiteral("Cancel"), this, &TReportPreviewForm::CancelClick);
    // Progress and Cancel show only while an action waits for pages.
    actProgress->setVisible(false);
    actCancel->setVisible(false);
    actChanged =
        bar->addWidget(new QLabel(QStringLiteral("The items have changed since this report was laid out."), bar));
    actRefresh = bar->addAction(QStringLiteral("Refresh"), this, &TReportPreviewForm::RefreshClick);
    // Shown by checkForChanges once the data's stamp differs.
    actChanged->setVisible(false);
    actRefresh->setVisible(false);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PageImage = new QLabel(ScrollBox1);
    ScrollBox1->setWidget(PageImage);
    // Wheel events of the viewport come to eventFilter, which zooms and turns pages.
    ScrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox1, 1);
    StatusLine = new QStatusBar(this);
    StatusLine->setSizeGripEnabled(false);
    layout->addWidget(StatusLine);
    setFocusPolicy(Qt::StrongFocus);
    resize(900, 1000);

    // Single shot with no delay: each slice runs once pending events are handled, and the timeout
    // handler starts the next until the report is complete.
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, [this] {
        if (!layOutSlice())
            scheduleSlice();
    });
    // Every two seconds the data's stamp is compared with the one the layout started from.
    m_watch.setInterval(2000);
    connect(&m_watch, &QTimer::timeout, this, &TReportPreviewForm::checkForChanges);
    // The stamp of the data this layout starts from.
    m_stamp = dataStamp();
    // The first page at once; looking one page further tells a one-page report as such.
    m_pages->page(1);
    // Draws the current page at 100% and fills the toolbar's labels.
    setZoom(100);
    // An error met while laying out the first pages is shown now.
    showError();
}

TReportPreviewForm::~TReportPreviewForm() = default;

void TReportPreviewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Background layout and the change watch start only once the window is shown.
    scheduleSlice();
    m_watch.start();
}

void TReportPreviewForm::checkForChanges()
{
    // Nothing to do when the pages cannot be refreshed, when the offer already shows, or when the
    // stamp is unchanged.
    if (!m_pages->canRefresh() || actRefresh->isVisible() || dataStamp() == m_stamp)
        return;
    actChanged->setVisible(true);
    actRefresh->setVisible(true);
}

bool TReportPreviewForm::refreshOffered() const
{
    // Refresh being visible is what marks the offer as made.
    return actRefresh->isVisible();
}

void TReportPreviewForm::RefreshClick()
{
    // Drops any waiting action before the pages are laid out anew.
    CancelClick();
    m_stamp = dataStamp();
    actChanged->setVisible(false);
    actRefresh->setVisible(false);
    // Lets an error of the new layout be shown again.
    m_errorShown = false;
    m_pages->refresh();
    m_pages->page(1);
    // Keeps the current page number; when the new layout has fewer pages, showPage falls back to
    // the last one available.
    showPage(m_page);
    showError();
    scheduleSlice();
}

void TReportPreviewForm::scheduleSlice()
{
    // Does nothing when complete or when a slice is already queued.
    if (!m_pages->complete() && !m_slices.isActive())
        m_slices.start();
}

bool TReportPreviewForm::reached() const
{
    // A target of -1 means the whole report, reached only when complete; target 4 is reached once
    // five pages are available.
    return m_pages->complete() || (m_target >= 0 && m_target < m_pages->available());
}

bool TReportPreviewForm::layOutSlice()
{
    // Remembered to tell the slice that finishes the layout.
    const bool wasComplete = m_pages->complete();
    QElapsedTimer slice;
    slice.start();
    // Without a waiting action the slice is bounded by time alone.
    const int target = m_then ? m_target : -1;
    // One page at a time until complete, the target reached or 40 ms spent; the elapsed time is
    // near 0 at the first check, so an unfinished slice lays out at least one page.
    while (!m_pages->complete() && (target < 0 || target >= m_pages->available()) &&
           slice.elapsed() < SliceMilliseconds)
        m_pages->layOutMore(1);
    // The layout just finished and pages show the page count: the current page is drawn again so
    // it shows the total; otherwise only the controls change.
    if (m_pages->complete() && !wasComplete && m_pages->usesPageCount())
        render(); // now with the number of pages
    else
        updateControls();
    showError();
    if (m_then && reached()) {
        // Moved out and cleared before it runs, so the progress is hidden first and the action may
        // itself call whenLaidOut.
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        updateControls();
        then();
    }
    // Tells the timer handler whether another slice is needed.
    return m_pages->complete();
}

void TReportPreviewForm::whenLaidOut(int index, std::function<void()> then)
{
    // A page already laid out runs the action at once; otherwise it waits for the slices.
    m_target = index;
    m_then = std::move(then);
    if (reached()) {
        // Cleared before running, as in layOutSlice.
        const std::function<void()> now = std::move(m_then);
        m_then = nullptr;
        now();
        return;
    }
    updateControls();
    scheduleSlice();
}

void TReportPreviewForm::CancelClick()
{
    // Only the waiting action is dropped; the slices go on laying out in the background.
    m_then = nullptr;
    updateControls();
}

QString TReportPreviewForm::progressText() const
{
    // available() + 1 is the 1-based number of the next page to be laid out.
    return m_then ? QStringLiteral("Laying out page %1").arg(m_pages->available() + 1) : QString();
}

void TReportPreviewForm::showError()
{
    const QString error = m_pages->error();
    // One message per layout; m_errorShown is reset only by a refresh.
    if (error.isEmpty() || m_errorShown)
        return;
    m_errorShown = true;
    // The tooltip keeps the error at hand after the message box is closed.
    PageLabel->setToolTip(error);
    ShowMessage(MessageKind::Error, error);
}

void TReportPreviewForm::showPage(int index)
{
    // A negative index shows the first page; when page(index) gives nothing, the last available
    // page is shown, or index 0 when none is.
    if (index < 0)
        index = 0;
    if (!m_pages->page(index))
        index = std::max(0, m_pages->available() - 1);
    m_page = index;
    render();
}

void TReportPreviewForm::setZoom(int percent)
{
    // Clamped to 25..300; a value between steps is kept, and the box then keeps its old selection.
    m_zoom = std::clamp(percent, ZoomSteps.first(), ZoomSteps.last());
    const int at = int(ZoomSteps.indexOf(m_zoom));
    if (at >= 0)
        ZoomBox->setCurrentIndex(at);
    render();
}

void TReportPreviewForm::zoomStep(int steps)
{
    const int at = int(ZoomSteps.indexOf(m_zoom));
    // Moves along the list and stops at its ends: from 100 one step up gives 125, from 300 it
    // stays 300.
    setZoom(ZoomSteps.value(std::clamp(at + steps, 0, int(ZoomSteps.size()) - 1)));
}

void TReportPreviewForm::render()
{
    const LaidOutPage *page = m_pages->page(m_page);
    const QSizeF inches = m_pages->definition().page.pageSize();
    // 96 pixels per inch at 100%: Letter upright at 150% is 144 dpi, an image of 1224 by 1584
    // pixels.
    const qreal dpi = 96.0 * m_zoom / 100.0;
    QImage image(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    // Dots per metre are dots per inch over 0.0254 metres per inch: 96 dpi gives 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Without a laid-out page a blank white sheet is shown.
    image.fill(Qt::white);
    if (page) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        ReportRenderer::drawPage(painter, *page, dpi, dpi, m_pages->pageCount());
        ++m_drawn;
    }
    m_image = image;
    PageImage->setPixmap(QPixmap::fromImage(image));
    PageImage->resize(image.size());
    updateControls();
}

QString TReportPreviewForm::pageLabelText() const
{
    return PageLabel->text();
}

QString TReportPreviewForm::statusText() const
{
    return StatusLine->currentMessage();
}

void TReportPreviewForm::updateControls()
{
    const bool complete = m_pages->complete();
    const int known = m_pages->available();
    // The total shows only when the layout is complete; max(known, 1) makes an empty report read
    // "Page 1 of 1".
    PageLabel->setText(complete ? QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(std::max(known, 1))
                                : QStringLiteral("Page %1 of ?").arg(m_page + 1));
    actFirst->setEnabled(m_page > 0);
    actPrior->setEnabled(m_page > 0);
    // Next and Last stay enabled while further pages may still come.
    const bool more = !complete || m_page + 1 < known;
    actNext->setEnabled(more);
    actLast->setEnabled(more);
    ProgressLabel->setText(progressText());
    actProgress->setVisible(waiting());
    actCancel->setVisible(waiting());
}

void TReportPreviewForm::FirstPageClick()
{
    showPage(0);
}

void TReportPreviewForm::PriorPageClick()
{
    showPage(m_page - 1);
}

void TReportPreviewForm::NextPageClick()
{
    showPage(m_page + 1);
}

void TReportPreviewForm::LastPageClick()
{
    // Target -1 waits for the whole report, then shows its last page.
    whenLaidOut(-1, [this] { showPage(m_pages->available() - 1); });
}

void TReportPreviewForm::GoToPageClick(int number)
{
    // Numbers below 1 are ignored; a number past the report's end shows the last page, through
    // showPage's fallback.
    if (number < 1)
        return;
    whenLaidOut(number - 1, [this, number] { showPage(number - 1); });
}

bool TReportPreviewForm::printTo(QPrinter &printer)
{
    return ReportOutput::printTo(*m_pages, printer);
}

bool TReportPreviewForm::saveAsPdf(const QString &path)
{
    QString error;
    bool ok = false;
    {
        BusyCursor busy;
        // Writes the pages laid out so far; the busy cursor ends before any message.
        ok = ReportPdfWriter::writeFile(*m_pages, path, databasePath(), &error);
    }
    if (!ok)
        ShowMessage(MessageKind::Error, error);
    updateControls();
    return ok;
}

void TReportPreviewForm::PrintClick()
{
    // Printing waits until every page is laid out, then opens the print dialog.
    whenLaidOut(-1, [this] { ReportOutput::print(this, *m_pages); });
}

void TReportPreviewForm::enableWebExport()
{
    // Added once; later calls change nothing.
    if (actExportHtml)
        return;
    actExportHtml = new QAction(QStringLiteral("Export as HTML..."), this);
    actExportXhtml = new QAction(QStringLiteral("Export as XHTML..."), this);
    connect(actExportHtml, &QAction::triggered, this, [this] { ExportClick(ReportExport::Format::Html); });
    connect(actExportXhtml, &QAction::triggered, this, [this] { ExportClick(ReportExport::Format::Xhtml); });
    // The two actions go just before Close.
    m_toolBar->insertActions(actClose, {actExportHtml, actExportXhtml});
}

bool TReportPreviewForm::ExportClick(ReportExport::Format format)
{
    // The window title is offered as the file name.
    const QString path = ReportOutput::choosePath(this, format, windowTitle());
    if (path.isEmpty())
        return false;
    // The path is asked at once; the check and the writing wait until every page is laid out, so
    // true means only that a path was chosen.
    whenLaidOut(-1, [this, format, path] {
        if (!ReportOutput::mayReplace(*m_pages, format, path, databasePath()))
            return;
        if (ReportOutput::write(*m_pages, format, path, databasePath()))
            StatusLine->showMessage(ReportOutput::savedText(path));
        updateControls();
    });
    return true;
}

void TReportPreviewForm::SaveClick()
{
    ExportClick(ReportExport::Format::Pdf);
}

void TReportPreviewForm::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        NextPageClick();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        PriorPageClick();
        return;
    case Qt::Key_Home:
        // Home and End go to the first or last page with Ctrl or when the page fits without
        // scrolling; otherwise they go to the base class.
        if (control || !ScrollBox1->verticalScrollBar()->isVisible()) {
            FirstPageClick();
            return;
        }
        break;
    case Qt::Key_End:
        if (control || !ScrollBox1->verticalScrollBar()->isVisible()) {
            LastPageClick();
            return;
        }
        break;
    case Qt::Key_Plus:
    // Equal counts as plus, as both share a key on many keyboards.
    case Qt::Key_Equal:
        zoomStep(1);
        return;
    case Qt::Key_Minus:
        zoomStep(-1);
        return;
    case Qt::Key_Escape:
        // Escape first drops a waiting action; only when nothing waits does it close the window.
        if (waiting())
            CancelClick();
        else
            close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool TReportPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        // Ctrl with the wheel zooms one step per event, whatever the delta's size, and the
        // viewport does not scroll.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (delta != 0)
                zoomStep(delta > 0 ? 1 : -1);
            return true;
        }
        // At the end of a page the wheel turns to the next one, at its top to the one before.
        if (delta < 0 && bar->value() >= bar->maximum()) {
            // Turning past the bottom moves on only when a next page exists; the event is consumed
            // either way.
            if (m_pages->page(m_page + 1)) {
                NextPageClick();
                // The next page shows from its top.
                bar->setValue(bar->minimum());
            }
            return true;
        }
        if (delta > 0 && bar->value() <= bar->minimum()) {
            if (m_page > 0) {
                PriorPageClick();
                // The previous page shows from its bottom, continuing the upward scroll.
                bar->setValue(bar->maximum());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
