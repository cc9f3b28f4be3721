// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartFigureView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// Until setChart is called, the view has no slices and uses the light colours of a written file.
ChartFigureView::ChartFigureView(QWidget *parent)
    : QWidget(parent)
    , m_colours(ChartColours::light())
{
    // Mouse tracking delivers mouseMoveEvent with no button held, so the cursor can turn into a
    // hand as soon as the pointer is over a slice.
    setMouseTracking(true);
    // Qt skips erasing the background before each paintEvent, so what appears is only what the
    // figure paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartFigureView::setChart(ChartFigure::Kind kind, const QString &title, const QList<ChartSlice> &slices,
                               const ChartColours &colours)
{
    m_kind = kind;
    m_title = title;
    m_slices = slices;
    m_colours = colours;
    // A press on the old chart must not complete a click on the new one, whose slice indices may
    // mean other groups.
    m_pressed = -1;
    layOut();
}

void ChartFigureView::layOut()
{
    // The figure is laid out again at the widget's current size on every setChart and every
    // resize.
    m_figure = ChartFigure::layOut(m_kind, m_title, m_slices, QSizeF(size()), m_colours);
    update();
}

QPoint ChartFigureView::sliceCentre(int slice) const
{
    const std::optional<QPointF> centre = m_figure.sliceCentre(slice);
    // A slice the figure does not show gives QPoint(), the null point (0, 0).
    return centre ? centre->toPoint() : QPoint();
}

QSize ChartFigureView::sizeHint() const
{
    // Three quarters of the default figure size: 600 by 375.
    return QSize(ChartFigure::DefaultWidth * 3 / 4, ChartFigure::DefaultHeight * 3 / 4);
}

bool ChartFigureView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int slice = m_figure.sliceAt(help->pos());
        // The bounds check keeps an index that sliceAt found from reaching past m_slices.
        if (slice >= 0 && slice < m_slices.size())
            QToolTip::showText(help->globalPos(),
                               m_slices[slice].label + QStringLiteral(": ") + m_slices[slice].valueText, this);
        else
            QToolTip::hideText();
        // The tooltip event is taken even when no slice is under the pointer, so the base class
        // shows no tip of its own.
        return true;
    }
    return QWidget::event(event);
}

void ChartFigureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_figure.paint(painter);
}

void ChartFigureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ChartFigureView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_figure.sliceAt(event->position()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void ChartFigureView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button records a slice; any other button clears it, so its release cannot
    // emit.
    m_pressed = event->button() == Qt::LeftButton ? m_figure.sliceAt(event->position()) : -1;
    QWidget::mousePressEvent(event);
}

void ChartFigureView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release on the same slice.
    const int pressed = m_pressed;
    // The pressed slice is cleared before the check, so each press gives at most one click.
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && m_figure.sliceAt(event->position()) == pressed)
        Q_EMIT sliceClicked(pressed);
    else
        QWidget::mouseReleaseEvent(event);
}
