// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/designer/DesignerCanvas.h"

#include "reports/custom/DesignerCaptions.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// Caption strip of each band, drawn darker(110) for the current band; the ruler strips along the
// top and left; and the outline, handles and rubber band of the selection.
const QColor CaptionColour(0xe4, 0xe8, 0xee);
const QColor RulerColour(0xf4, 0xf4, 0xf4);
const QColor SelectionColour(0x1e, 0x6f, 0xd9);

// Bands where dropColumn may put a column's label when the value goes into a detail band below;
// Title counts too, so a detail band with only a title above it still puts its label there.
bool isHeaderBand(ReportBand::Kind kind)
{
    return kind == ReportBand::Kind::ColumnHeader || kind == ReportBand::Kind::PageHeader ||
           kind == ReportBand::Kind::GroupHeader || kind == ReportBand::Kind::Title;
}

} // namespace

QString DesignerCanvas::columnMimeType()
{
    // dragEnterEvent, dragMoveEvent and dropEvent all test for this format, and dropEvent reads
    // its data as UTF-8 text naming the column, so a drag source must set that same type and
    // encoding.
    return QStringLiteral("application/x-curiodex-dictionary-column");
}

DesignerCanvas::DesignerCanvas(LayoutEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    // Strong focus lets a click or Tab give the canvas the keys that keyPressEvent handles; with
    // tracking off, mouseMoveEvent arrives only while a button is held, which is when a drag can
    // be under way.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The window colour, filled by autoFillBackground, is the grey beside and below the page.
    p.setColor(QPalette::Window, QColor(0xb8, 0xbc, 0xc4));
    setPalette(p);
}

void DesignerCanvas::setZoom(qreal percent)
{
    // A fraction is kept, so a zoom found by zoomToFit is not rounded away. m_zoom must be set
    // before sizeHint() reads it; updateGeometry tells any layout of the new hint, and resize
    // applies it to the widget at once.
    m_zoom = qBound(qreal(MinimumZoom), percent, qreal(MaximumZoom));
    updateGeometry();
    resize(sizeHint());
    update();
}

void DesignerCanvas::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

void DesignerCanvas::setDictionary(const DataDictionary &dictionary)
{
    m_dictionary = dictionary;
    // Keys are lowercased column names; two columns that differ only in case keep the later alias.
    m_labels.clear();
    for (const DictionaryField &field : dictionary.fields())
        m_labels.insert(field.column.toLower(), field.alias);
    update();
}

void DesignerCanvas::setCurrentBand(int band)
{
    // Any value is stored; paintEvent darkens only the caption whose index matches, so -1 or an
    // index past the last band darkens none.
    m_currentBand = band;
    update();
}

qreal DesignerCanvas::contentWidth() const
{
    // Page width in inches; each horizontal pixel extent below is this times pixelsPerInch().
    return m_editor.definition().page.contentWidth();
}

QRect DesignerCanvas::bandRect(int band) const
{
    const QList<ReportBand> &bands = m_editor.definition().bands;
    // Out of range gives a null rect, which elementRect, toPixels and the loops treat as no area.
    if (band < 0 || band >= bands.size())
        return {};
    const qreal ppi = pixelsPerInch();
    // Walks the bands from the top, adding each caption and then each area. Example at 100% (96
    // pixels an inch), bands 0.5 and 1 inch tall: band 0's area starts at 20+16=36 and is 48 high;
    // band 1's starts at 36+48+16=100 and is 96 high.
    int y = RulerSize;
    for (int i = 0; i <= band; ++i) {
        y += CaptionHeight;
        // At least 4 pixels, so a band of zero height still shows a strip that can be clicked and
        // dropped on.
        const int height = qMax(4, qRound(bands[i].height * ppi));
        if (i == band)
            return QRect(RulerSize, y, qRound(contentWidth() * ppi), height);
        y += height;
    }
    return {};
}

int DesignerCanvas::bandAt(const QPoint &pos, QPointF *inches) const
{
    // The grey beside the page belongs to no band.
    if (pos.x() > RulerSize + qRound(contentWidth() * pixelsPerInch()))
        return -1;
    // Each band's caption and area are tested together, so a click on a caption picks that band.
    // The spans do not overlap, so the first match is the only one; a point in the top ruler,
    // above the first caption, matches none.
    for (int i = 0; i < m_editor.definition().bands.size(); ++i) {
        const QRect area = bandRect(i);
        const QRect whole = area.adjusted(0, -CaptionHeight, 0, 0);
        if (pos.y() >= whole.top() && pos.y() <= whole.bottom()) {
            // Clamped at zero, so a point in the caption gives y 0 and a point in the left ruler
            // gives x 0, both at the area's edge.
            if (inches)
                *inches = QPointF(qMax(0, pos.x() - area.left()) / pixelsPerInch(),
                                  qMax(0, pos.y() - area.top()) / pixelsPerInch());
            return i;
        }
    }
    return -1;
}

QPoint DesignerCanvas::toPixels(int band, const QPointF &inches) const
{
    // For a band out of range the null rect's top left is (0,0), so the point is then measured
    // from the widget's corner.
    const QRect area = bandRect(band);
    return area.topLeft() + QPoint(qRound(inches.x() * pixelsPerInch()), qRound(inches.y() * pixelsPerInch()));
}

QRect DesignerCanvas::elementRect(const ElementRef &ref) const
{
    // The editor supplies the box in inches within its band; a null box means nothing to show.
    const QRectF box = m_editor.shownBox(ref);
    if (box.isNull())
        return {};
    const qreal ppi = pixelsPerInch();
    // At least 2 pixels each way, so a line of no height still has an outline and handles.
    return QRect(toPixels(ref.band, box.topLeft()), QSize(qMax(2, qRound(box.width() * ppi)),
                                                          qMax(2, qRound(box.height() * ppi))));
}

QSize DesignerCanvas::sizeHint() const
{
    return sizeAt(m_zoom);
}

// As bandRect() lays the bands out.
QSize DesignerCanvas::sizeAt(qreal percent) const
{
    // Takes its own zoom rather than m_zoom, so zoomToFit can try zooms without changing the
    // canvas. Example at 100%, a 7.5 inch page with bands of 0.5 and 1 inch: 20+720+40=780 wide,
    // 20+16+48+16+96-1+40=235 high.
    const qreal ppi = 96.0 * percent / 100.0;
    int bottom = RulerSize;
    for (const ReportBand &band : m_editor.definition().bands)
        bottom += CaptionHeight + qMax(4, qRound(band.height * ppi));
    return QSize(RulerSize + qRound(contentWidth() * ppi) + Margin, bottom - 1 + Margin);
}

qreal DesignerCanvas::zoomToFit(const QSize &room, bool wholePage) const
{
    // Only the width is tested unless the whole page must fit.
    const auto fits = [&](qreal percent) {
        const QSize size = sizeAt(percent);
        return size.width() <= room.width() && (!wholePage || size.height() <= room.height());
    };
    qreal low = MinimumZoom;
    qreal high = MaximumZoom;
    // When even the smallest zoom is too big, it is returned anyway; the view then scrolls.
    if (!fits(low))
        return low;
    if (fits(high))
        return high;
    // The size grows with the zoom a pixel at a time: halving finds the last zoom that fits.
    while (high - low > 1e-6) {
        const qreal middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

int DesignerCanvas::handleAt(const QPoint &pos, ElementRef *ref) const
{
    // The first selected element with a handle under the point wins. For an element only 2 pixels
    // wide or high, left and centre coincide and the loop order gives the left or top handle
    // first.
    for (const ElementRef &r : m_editor.selection()) {
        const QRect rect = elementRect(r);
        const int xs[] = {rect.left(), rect.center().x(), rect.right()};
        const int ys[] = {rect.top(), rect.center().y(), rect.bottom()};
        for (int xi = 0; xi < 3; ++xi) {
            for (int yi = 0; yi < 3; ++yi) {
                if (xi == 1 && yi == 1)
                    continue;
                // Hits within HandleSize/2+1 = 4 pixels of a handle's centre, a pixel wider than
                // the drawn square.
                if (qAbs(pos.x() - xs[xi]) <= HandleSize / 2 + 1 && qAbs(pos.y() - ys[yi]) <= HandleSize / 2 + 1) {
                    // Corners set two bits, the middle of a side one; 0 is returned for no handle,
                    // and ref is written only on a hit, so it must not be null then.
                    int handles = 0;
                    if (xi == 0)
                        handles |= LayoutEditor::HandleLeft;
                    if (xi == 2)
                        handles |= LayoutEditor::HandleRight;
                    if (yi == 0)
                        handles |= LayoutEditor::HandleTop;
                    if (yi == 2)
                        handles |= LayoutEditor::HandleBottom;
                    *ref = r;
                    return handles;
                }
            }
        }
    }
    return 0;
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal ppi = pixelsPerInch();
    const ReportDefinition &definition = m_editor.definition();
    const int pageWidth = qRound(contentWidth() * ppi);

    // Rulers: inches along the top, and down each band.
    p.fillRect(QRect(RulerSize, 0, pageWidth, RulerSize), RulerColour);
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(Qt::darkGray);
    // Ticks every eighth of an inch: 10 pixels at each inch, 6 at each half, 3 otherwise. Numbers
    // go at each inch after 0, right-aligned just left of its tick; at 100% inch 1 is at x=116,
    // its label spanning 96 to 114.
    for (int eighth = 0; eighth <= qFloor(contentWidth() * 8); ++eighth) {
        const int x = RulerSize + qRound(eighth * ppi / 8);
        const int tick = eighth % 8 == 0 ? 10 : eighth % 4 == 0 ? 6 : 3;
        p.drawLine(x, RulerSize - tick, x, RulerSize - 1);
        if (eighth % 8 == 0 && eighth > 0)
            p.drawText(QRect(x - 20, 0, 18, 12), Qt::AlignRight, QString::number(eighth / 8));
    }

    for (int b = 0; b < definition.bands.size(); ++b) {
        const ReportBand &band = definition.bands[b];
        const QRect area = bandRect(b);
        const QRect caption(area.left(), area.top() - CaptionHeight, area.width(), CaptionHeight);
        p.fillRect(caption, b == m_currentBand ? CaptionColour.darker(110) : CaptionColour);
        p.setPen(Qt::black);
        p.setFont(small);
        QString name = DesignerCaptions::bandName(definition, band);
        if (!band.printed)
            name += QStringLiteral(" (hidden)");
        p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
        p.fillRect(area, Qt::white);
        p.fillRect(QRect(0, area.top(), RulerSize, area.height()), RulerColour);
        p.setPen(Qt::darkGray);
        // The down rulers mark only inches (10 pixels) and eighths (3), from the top of each
        // band's area.
        for (int eighth = 0; eighth <= qFloor(band.height * 8); ++eighth) {
            const int y = area.top() + qRound(eighth * ppi / 8);
            p.drawLine(RulerSize - (eighth % 8 == 0 ? 10 : 3), y, RulerSize - 1, y);
        }
        if (m_showGrid) {
            p.setPen(QColor(0xc8, 0xc8, 0xc8));
            const qreal step = m_editor.gridSize() * ppi;
            // Grids finer than 4 pixels are not drawn; a 0.125 inch grid at 25% is 24×0.125=3
            // pixels and shows no dots.
            if (step >= 4)
                for (qreal y = area.top(); y < area.bottom(); y += step)
                    for (qreal x = area.left(); x < area.right(); x += step)
                        p.drawPoint(QPointF(x, y));
        }

        p.save();
        // Elements are clipped to their band, one pixel past its inclusive right and bottom edges;
        // save and restore keep the clip from reaching the next band and the selection.
        p.setClipRect(area.adjusted(0, 0, 1, 1));
        for (int i = 0; i < band.elements.size(); ++i)
            paintElement(p, band.elements[i], elementRect({b, i}));
        p.restore();
    }

    // The selection, where a move would put it, and the rubber band.
    const QPoint offset = m_drag == Drag::Move ? m_dragPos - m_pressPos : QPoint();
    for (const ElementRef &ref : m_editor.selection()) {
        const QRect r = elementRect(ref).translated(offset);
        p.setPen(QPen(SelectionColour, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The outline is drawn one pixel in so it stays within the element's rect.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (m_drag == Drag::Move)
            continue;
        for (int x : {r.left(), r.center().x(), r.right()})
            for (int y : {r.top(), r.center().y(), r.bottom()})
                if (x != r.center().x() || y != r.center().y())
                    p.fillRect(QRect(x - HandleSize / 2, y - HandleSize / 2, HandleSize, HandleSize), SelectionColour);
    }
    if (m_drag == Drag::Rubber) {
        p.setPen(QPen(SelectionColour, 1, Qt::DotLine));
        // Normalized, so a rubber band dragged up or left is drawn the same.
        p.drawRect(QRect(m_pressPos, m_dragPos).normalized());
    }
}

QString DesignerCanvas::toolTipAt(const QPoint &pos) const
{
    QPointF inches;
    // A point outside every band passes -1 on to elementAt; with no element found, the tip is
    // empty.
    const int band = bandAt(pos, &inches);
    const ElementRef ref = m_editor.elementAt(band, inches);
    const ReportElement *e = m_editor.element(ref);
    // Shapes, lines and regions have no text to show; the rest get the same text paintElement
    // draws, but unshortened.
    if (!e || e->kind == ReportElement::Kind::Shape || e->kind == ReportElement::Kind::Line ||
        e->kind == ReportElement::Kind::Region)
        return {};
    return DesignerCaptions::elementText(*e, m_labels);
}

bool DesignerCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        // An empty tip hides any tip still showing, so moving off an element clears it.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled here so QWidget's own tool tip handling does not run for this event.
        return true;
    }
    return QWidget::event(event);
}

QRect DesignerCanvas::childRect(const ReportElement &child, const QRect &region) const
{
    const qreal ppi = pixelsPerInch();
    const QRectF box = child.box;
    const QPoint corner = region.topLeft() + QPoint(qRound(box.left() * ppi), qRound(box.top() * ppi));
    // A width of zero or less stretches the child to the region's right edge; a height of zero or
    // less gives one line at 1.25 times the point size, as for 10 points at 96 pixels an inch:
    // 10/72×1.25×96 ≈ 16.7, rounded to 17.
    const int width = box.width() > 0 ? qRound(box.width() * ppi) : region.right() - corner.x();
    const int height = box.height() > 0 ? qRound(box.height() * ppi) : qRound(child.style.pointSize / 72.0 * 1.25 * ppi);
    return QRect(corner, QSize(qMax(2, width), qMax(2, height)));
}

// As the report draws it: the background, the figure or text, the border; a region's children inside
// it, placed from its corner.
void DesignerCanvas::paintElement(QPainter &p, const ReportElement &e, const QRect &r) const
{
    const qreal ppi = pixelsPerInch();
    if (e.background.isValid())
        p.fillRect(r, e.background);
    switch (e.kind) {
    case ReportElement::Kind::Shape: {
        // Pen widths are in points: width×ppi/72, but never under a pixel; half a point at 100%
        // would be 0.67 and draws as 1.
        p.setPen(QPen(e.shape.penColor, qMax(1.0, e.shape.penWidth * ppi / 72)));
        p.setBrush(e.shape.fillColor.isValid() ? QBrush(e.shape.fillColor) : Qt::NoBrush);
        if (e.shape.kind == ReportShape::Kind::Ellipse)
            p.drawEllipse(r);
        else if (e.shape.kind == ReportShape::Kind::RoundedRectangle)
            p.drawRoundedRect(r, 8, 8);
        else
            p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case ReportElement::Kind::Region:
        // Its extent, faintly, where it has no border of its own.
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashDotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.save();
        // Children are clipped to the region as well as to the band; the restore hands the outer
        // clip back to the region's siblings.
        p.setClipRect(r, Qt::IntersectClip);
        for (const ReportElement &child : e.children)
            paintElement(p, child, childRect(child, r));
        p.restore();
        break;
    case ReportElement::Kind::Line:
        p.setPen(QPen(e.shape.penColor, qMax(1.0, e.shape.penWidth * ppi / 72)));
        // A vertical line runs down the box's left edge; every other line along its top edge.
        if (e.shape.kind == ReportShape::Kind::VerticalLine)
            p.drawLine(r.topLeft(), r.bottomLeft());
        else
            p.drawLine(r.topLeft(), r.topRight());
        break;
    default: {
        QFont f(e.style.family);
        // Points become pixels at the zoom, at least 4: 12 points at 100% is 16 pixels.
        f.setPixelSize(qMax(4, qRound(e.style.pointSize / 72.0 * ppi)));
        f.setBold(e.style.bold);
        f.setItalic(e.style.italic);
        f.setUnderline(e.style.underline);
        p.setFont(f);
        p.setPen(e.style.color.isValid() ? e.style.color : QColor(Qt::black));
        QString text = DesignerCaptions::elementText(e, m_labels);
        // A box too narrow for its one line keeps both ends of it; the tool tip has it whole.
        if (!e.wordWrap)
            text = QFontMetrics(f).elidedText(text, Qt::ElideMiddle, qMax(0, r.width() - 2));
        p.drawText(r.adjusted(1, 0, -1, 0), int(e.alignment | Qt::AlignTop) | (e.wordWrap ? int(Qt::TextWordWrap) : 0),
                   text);
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
        // A faint dotted outline shows the box's extent, since text alone does not.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    }
    }
    // The border is drawn last, over the background and content, with its width in points as for
    // pens.
    if (e.border.sides != ReportBorder::NoSides) {
        p.setPen(QPen(e.border.color, qMax(1.0, e.border.width * ppi / 72)));
        if (e.border.sides & ReportBorder::Left)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (e.border.sides & ReportBorder::Top)
            p.drawLine(r.topLeft(), r.topRight());
        if (e.border.sides & ReportBorder::Right)
            p.drawLine(r.topRight(), r.bottomRight());
        if (e.border.sides & ReportBorder::Bottom)
            p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    // Only the left button presses, drags and places; other buttons go on to QWidget.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus();
    m_pressPos = m_dragPos = event->position().toPoint();
    const bool extend = event->modifiers() & Qt::ShiftModifier;

    ElementRef handleRef;
    // A handle of a selected element is tested before anything under the point, so it wins over
    // the element it overlaps; while placing, handles are ignored and the click places.
    if (!m_placing && (m_handles = handleAt(m_pressPos, &handleRef)) != 0) {
        m_resizing = handleRef;
        m_drag = Drag::Resize;
        return;
    }
    QPointF inches;
    m_pressBand = bandAt(m_pressPos, &inches);
    // A press beside the page or in the top ruler chooses no band and clears the selection.
    if (m_pressBand < 0) {
        m_currentBand = -1;
        m_editor.clearSelection();
        Q_EMIT selectionChanged();
        update();
        return;
    }
    m_currentBand = m_pressBand;
    // Placing takes one click: the kind is cleared and placed() tells the palette to return to
    // selecting.
    if (m_placing) {
        m_editor.addElement(m_pressBand, DesignerCaptions::newElement(*m_placing, inches));
        m_placing.reset();
        Q_EMIT placed();
        Q_EMIT edited();
        Q_EMIT selectionChanged();
        update();
        return;
    }
    const ElementRef ref = m_editor.elementAt(m_pressBand, inches);
    if (ref.isValid()) {
        // Clicking an element already selected keeps the whole selection, so several elements move
        // together; Shift adds to the selection and starts no drag.
        if (extend)
            m_editor.select(ref, true);
        else if (!m_editor.selection().contains(ref))
            m_editor.select(ref);
        m_drag = extend ? Drag::None : Drag::Move;
    } else {
        // An empty spot starts a rubber band, which keeps the selection only with Shift.
        if (!extend)
            m_editor.clearSelection();
        m_drag = Drag::Rubber;
    }
    Q_EMIT selectionChanged();
    update();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None)
        return;
    // The drag itself is applied on release; here the position only feeds the preview in
    // paintEvent.
    m_dragPos = event->position().toPoint();
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    const Drag drag = m_drag;
    m_drag = Drag::None;
    m_dragPos = event->position().toPoint();
    const QPoint moved = m_dragPos - m_pressPos;
    // The pixel distance in inches, used for a move within a band and for a resize.
    const QPointF delta(moved.x() / pixelsPerInch(), moved.y() / pixelsPerInch());
    switch (drag) {
    case Drag::Move: {
        // Under 3 pixels counts as a click, not a move.
        if (moved.manhattanLength() < 3 || m_editor.selection().isEmpty())
            break;
        QPointF inches;
        const int target = bandAt(m_dragPos, &inches);
        // Dropped on another band: the first selected element's new top left is measured in the
        // target band's area and the editor moves the selection there. Otherwise the move is the
        // plain offset, even when released outside every band.
        if (target >= 0 && target != m_pressBand) {
            const QPoint corner = elementRect(m_editor.selection().first()).topLeft() + moved;
            const QRect area = bandRect(target);
            m_editor.moveSelectionTo(target, QPointF((corner.x() - area.left()) / pixelsPerInch(),
                                                     (corner.y() - area.top()) / pixelsPerInch()));
        } else {
            m_editor.moveSelection(delta);
        }
        Q_EMIT edited();
        break;
    }
    case Drag::Resize:
        // The handle mask saved on press tells the editor which edges the delta moves.
        m_editor.resize(m_resizing, m_handles, delta);
        Q_EMIT edited();
        break;
    case Drag::Rubber: {
        const QRect rubber = QRect(m_pressPos, m_dragPos).normalized();
        // Each band the rubber band crosses selects within its own area, in inches; passing true
        // keeps what earlier bands, and a Shift press, selected.
        for (int b = 0; b < m_editor.definition().bands.size(); ++b) {
            const QRect area = bandRect(b);
            const QRect part = rubber.intersected(area);
            if (part.isEmpty())
                continue;
            const qreal ppi = pixelsPerInch();
            m_editor.selectInBand(b, QRectF((part.left() - area.left()) / ppi, (part.top() - area.top()) / ppi,
                                            part.width() / ppi, part.height() / ppi),
                                  true);
        }
        break;
    }
    case Drag::None: break;
    }
    Q_EMIT selectionChanged();
    update();
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // Shift gives the large step; the arrows nudge by it only when something is selected.
    const qreal step = event->modifiers() & Qt::ShiftModifier ? LayoutEditor::LargeStep : LayoutEditor::SmallStep;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left: delta = QPointF(-step, 0); break;
    case Qt::Key_Right: delta = QPointF(step, 0); break;
    case Qt::Key_Up: delta = QPointF(0, -step); break;
    case Qt::Key_Down: delta = QPointF(0, step); break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_editor.selection().isEmpty())
            return QWidget::keyPressEvent(event);
        // The canvas deletes nothing itself; the signal's receiver does.
        Q_EMIT deleteRequested();
        Q_EMIT selectionChanged();
        update();
        return;
    case Qt::Key_Escape:
        // Escape cancels placing as well as the selection; placed() returns the palette to
        // selecting.
        m_placing.reset();
        m_editor.clearSelection();
        Q_EMIT placed();
        Q_EMIT selectionChanged();
        update();
        return;
    default: return QWidget::keyPressEvent(event);
    }
    if (m_editor.selection().isEmpty())
        return QWidget::keyPressEvent(event);
    m_editor.nudgeSelection(delta);
    Q_EMIT edited();
    update();
}

void DesignerCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard the menu opens at the first selected element's centre or, with none, at
    // (24,24), which falls in the first band's caption.
    const QPoint pos = event->reason() == QContextMenuEvent::Mouse
                           ? event->pos()
                           : (m_editor.selection().isEmpty() ? QPoint(RulerSize + 4, RulerSize + 4)
                                                             : elementRect(m_editor.selection().first()).center());
    QPointF inches;
    const int band = bandAt(pos, &inches);
    if (band >= 0) {
        m_currentBand = band;
        const ElementRef ref = m_editor.elementAt(band, inches);
        // A right click on an unselected element selects it alone; one on an empty spot clears the
        // selection, but a keyboard menu over empty space keeps it.
        if (ref.isValid() && !m_editor.selection().contains(ref))
            m_editor.select(ref);
        else if (!ref.isValid() && event->reason() == QContextMenuEvent::Mouse)
            m_editor.clearSelection();
        Q_EMIT selectionChanged();
        update();
    }
    // Emitted even outside every band, in the canvas's coordinates.
    Q_EMIT contextMenuWanted(pos);
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointF inches;
    const int band = bandAt(event->position().toPoint(), &inches);
    const ElementRef ref = m_editor.elementAt(band, inches);
    const ReportElement *e = m_editor.element(ref);
    using Kind = ReportElement::Kind;
    // Only elements with editable text open for editing; any other double click goes on to
    // QWidget.
    if (!e || !(e->kind == Kind::Text || e->kind == Kind::Field || e->kind == Kind::Calculated ||
                e->kind == Kind::Variable || e->kind == Kind::MoneyField || e->kind == Kind::Memo))
        return QWidget::mouseDoubleClickEvent(event);
    // No drag is left set, so the release after the double click does not move or rubber-band.
    m_drag = Drag::None;
    m_editor.select(ref);
    Q_EMIT selectionChanged();
    Q_EMIT editInPlaceWanted(ref);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(columnMimeType()))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // Rejected over the rulers and the grey around the page, where no band would take the column.
    if (event->mimeData()->hasFormat(columnMimeType()) && bandAt(event->position().toPoint()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(columnMimeType()))
        return;
    // The data is the column name as UTF-8.
    dropColumn(QString::fromUtf8(event->mimeData()->data(columnMimeType())), event->position().toPoint());
    event->acceptProposedAction();
}

void DesignerCanvas::dropColumn(const QString &column, const QPoint &pos)
{
    const DictionaryField *field = m_dictionary.byColumn(column);
    QPointF at;
    const int band = bandAt(pos, &at);
    // Nothing is added for a column the dictionary lacks, one not selectable, or a point outside
    // every band.
    if (!field || !field->selectable || band < 0)
        return;
    const QList<ReportBand> &bands = m_editor.definition().bands;
    const qreal width = field->type == DictionaryField::Type::Memo ? 3.0 : 1.25;
    QList<std::pair<int, ReportElement>> adding;
    // The label goes into the nearest header band above, at the same place across; without one,
    // it goes before the value in the same band.
    int header = -1;
    for (int b = band - 1; b >= 0 && header < 0; --b)
        if (isHeaderBand(bands[b].kind))
            header = b;
    // Only a value dropped in a detail band gets its label in a header above. Example: a 0.4 inch
    // header puts the label's top at 0.15, ending at 0.35; a header under 0.25 inch puts it at 0.
    if (header >= 0 && bands[band].kind == ReportBand::Kind::Detail) {
        ReportElement label = ReportElement::fixed(field->alias, at.x(), qMax(0.0, bands[header].height - 0.25), true);
        label.box.setSize(QSizeF(width, 0.2));
        // Money labels are right-aligned; all others left-aligned.
        label.alignment = field->type == DictionaryField::Type::Money ? Qt::AlignRight : Qt::AlignLeft;
        adding.append({header, label});
        adding.append({band, DesignerCaptions::boundElement(*field, QRectF(at, QSizeF(width, 0.2)))});
    } else {
        // Otherwise the label, with a colon, goes at the drop point and the value 1.25 inches to
        // its right, past the label's width.
        ReportElement label = ReportElement::fixed(field->alias + u':', at.x(), at.y(), true);
        label.box.setSize(QSizeF(1.25, 0.2));
        adding.append({band, label});
        adding.append({band, DesignerCaptions::boundElement(*field, QRectF(at + QPointF(1.25, 0), QSizeF(width, 0.2)))});
    }
    // Label and value go in through one call, each with its band.
    m_editor.addElements(adding);
    // The bound value is the one selected.
    m_editor.select(m_editor.selection().last());
    m_currentBand = band;
    Q_EMIT edited();
    Q_EMIT selectionChanged();
    update();
}
