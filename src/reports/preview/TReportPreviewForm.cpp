#include "reports/preview/TReportPreviewForm.h"

#include "reports/preview/ReportOutput.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/engine/ReportRenderer.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const QList<int> ZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300};
}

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
    PageLabel->setMinimumWidth(110);
    PageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(PageLabel);
    actNext = bar->addAction(QStringLiteral("Next"), this, &TReportPreviewForm::NextPageClick);
    actLast = bar->addAction(QStringLiteral("Last"), this, &TReportPreviewForm::LastPageClick);
    bar->addSeparator();
    ZoomBox = new QComboBox(bar);
    for (const int step : ZoomSteps)
        ZoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    bar->addWidget(ZoomBox);
    connect(ZoomBox, &QComboBox::activated, this, [this](int index) { setZoom(ZoomBox->itemData(index).toInt()); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Print..."), this, &TReportPreviewForm::PrintClick);
    bar->addAction(QStringLiteral("Save as PDF..."), this, &TReportPreviewForm::SaveClick);
    actClose = bar->addAction(QStringLiteral("Close"), this, &QWidget::close);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PageImage = new QLabel(ScrollBox1);
    ScrollBox1->setWidget(PageImage);
    ScrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox1, 1);
    setFocusPolicy(Qt::StrongFocus);
    resize(900, 1000);
    setZoom(100);
    if (m_pages->usesPageCount())
        QTimer::singleShot(0, this, &TReportPreviewForm::countInSlices);
}

TReportPreviewForm::~TReportPreviewForm() = default;

void TReportPreviewForm::showPage(int index)
{
    if (index < 0)
        index = 0;
    if (!m_pages->page(index))
        index = std::max(0, m_pages->available() - 1);
    m_page = index;
    render();
}

void TReportPreviewForm::setZoom(int percent)
{
    m_zoom = std::clamp(percent, ZoomSteps.first(), ZoomSteps.last());
    const int at = int(ZoomSteps.indexOf(m_zoom));
    if (at >= 0)
        ZoomBox->setCurrentIndex(at);
    render();
}

void TReportPreviewForm::render()
{
    const LaidOutPage *page = m_pages->page(m_page);
    const QSizeF inches = m_pages->definition().page.pageSize();
    const qreal dpi = 96.0 * m_zoom / 100.0;
    QImage image(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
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

bool TReportPreviewForm::countMorePages()
{
    constexpr int Slice = 20;
    if (m_pages->complete())
        return true;
    if (!m_pages->layOutMore(Slice))
        return false;
    render();
    return true;
}

void TReportPreviewForm::countInSlices()
{
    if (!countMorePages())
        QTimer::singleShot(0, this, &TReportPreviewForm::countInSlices);
}

void TReportPreviewForm::updateControls()
{
    const bool complete = m_pages->complete();
    const int known = m_pages->available();
    PageLabel->setText(complete ? QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(known)
                                : QStringLiteral("Page %1").arg(m_page + 1));
    actFirst->setEnabled(m_page > 0);
    actPrior->setEnabled(m_page > 0);
    const bool more = !complete || m_page + 1 < known;
    actNext->setEnabled(more);
    actLast->setEnabled(more);
    if (!m_pages->error().isEmpty())
        PageLabel->setToolTip(m_pages->error());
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
    BusyCursor busy;
    showPage(m_pages->count() - 1);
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
        ok = ReportPdfWriter::writeFile(*m_pages, path, DataModule1 ? DataModule1->databasePath() : QString(), &error);
    }
    if (!ok)
        ShowMessage(MessageKind::Error, error);
    updateControls();
    return ok;
}

void TReportPreviewForm::PrintClick()
{
    ReportOutput::print(this, *m_pages);
}

void TReportPreviewForm::enableWebExport()
{
    if (actExportHtml)
        return;
    actExportHtml = new QAction(QStringLiteral("Export as HTML..."), this);
    actExportXhtml = new QAction(QStringLiteral("Export as XHTML..."), this);
    connect(actExportHtml, &QAction::triggered, this, [this] { ExportClick(ReportExport::Format::Html); });
    connect(actExportXhtml, &QAction::triggered, this, [this] { ExportClick(ReportExport::Format::Xhtml); });
    m_toolBar->insertActions(actClose, {actExportHtml, actExportXhtml});
}

bool TReportPreviewForm::ExportClick(ReportExport::Format format)
{
    const bool written = ReportOutput::exportTo(this, *m_pages, format, m_pages->definition().title,
                                                DataModule1 ? DataModule1->databasePath() : QString());
    updateControls();
    return written;
}

void TReportPreviewForm::SaveClick()
{
    const QString path = ChooseSaveFile(this, QStringLiteral("Save Report as PDF"), QDir::homePath(),
                                        QStringLiteral("PDF Files (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (!path.isEmpty())
        saveAsPdf(path);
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
    case Qt::Key_Equal:
        if (control) {
            const int at = int(ZoomSteps.indexOf(m_zoom));
            setZoom(ZoomSteps.value(at + 1, ZoomSteps.last()));
            return;
        }
        break;
    case Qt::Key_Minus:
        if (control) {
            const int at = int(ZoomSteps.indexOf(m_zoom));
            setZoom(ZoomSteps.value(std::max(at - 1, 0)));
            return;
        }
        break;
    case Qt::Key_Escape:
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
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int at = int(ZoomSteps.indexOf(m_zoom));
            setZoom(delta > 0 ? ZoomSteps.value(at + 1, ZoomSteps.last()) : ZoomSteps.value(std::max(at - 1, 0)));
            return true;
        }
        // At the end of a page the wheel turns to the next one, at its top to the one before.
        if (delta < 0 && bar->value() >= bar->maximum()) {
            if (m_pages->page(m_page + 1)) {
                NextPageClick();
                bar->setValue(bar->minimum());
            }
            return true;
        }
        if (delta > 0 && bar->value() <= bar->minimum()) {
            if (m_page > 0) {
                PriorPageClick();
                bar->setValue(bar->maximum());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
