// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportRenderer.h"

#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportRichText.h"
#include "reports/engine/ReportTextFit.h"

#include <QFontMetricsF>

#include <QPainter>

namespace {

// Pen widths are in points.
QPen pen(const QColor &color, qreal points, qreal dpi)
{
    // Converts points to device pixels as points × dpi ÷ 72, with at least one pixel. For example,
    // 0.5 pt is about 8.3 pixels at 1200 dpi, but 1 pixel at 96 dpi. Flat caps and miter joins
    // keep line ends at the box corners instead of half a pen width beyond them.
    QPen p(color, std::max<qreal>(points * dpi / 72.0, 1.0));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void drawBorder(QPainter &painter, const ReportBorder &border, const QRectF &rect, qreal dpi)
{
    painter.setPen(pen(border.color, border.width, dpi));
    // Each side is drawn on its own, according to its flag, from the rectangle's corners.
    if (border.sides & ReportBorder::Left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (border.sides & ReportBorder::Top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (border.sides & ReportBorder::Right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (border.sides & ReportBorder::Bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void drawShape(QPainter &painter, const ReportShape &shape, const QRectF &rect, qreal dpi)
{
    using K = ReportShape::Kind;
    // A pen width of 0 means no outline, and an invalid fill colour means no fill.
    painter.setPen(shape.penWidth > 0 ? pen(shape.penColor, shape.penWidth, dpi) : QPen(Qt::NoPen));
    painter.setBrush(shape.fillColor.isValid() ? QBrush(shape.fillColor) : QBrush(Qt::NoBrush));
    switch (shape.kind) {
    case K::Rectangle:
        painter.drawRect(rect);
        break;
    case K::RoundedRectangle: {
        // The corner radius is a sixth of the shorter side; for a 60×30 box it is 5.
        const qreal radius = std::min(rect.width(), rect.height()) / 6;
        painter.drawRoundedRect(rect, radius, radius);
        break;
    }
    case K::Ellipse:
        painter.drawEllipse(rect);
        break;
    case K::HorizontalLine:
        painter.drawLine(rect.topLeft(), rect.topRight());
        break;
    case K::VerticalLine:
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        break;
    }
    // Resets the brush so this shape's fill does not carry over to later drawing with the same
    // painter.
    painter.setBrush(Qt::NoBrush);
}

} // namespace

namespace ReportRenderer {

void drawPage(QPainter &painter, const LaidOutPage &page, qreal dpiX, qreal dpiY, int pageCount)
{
    using K = PlacedElement::Kind;
    // Painter state is saved and restored around the page, so the caller's pen, font and clip come
    // back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The last text style set on the painter; it lets a run of texts with one style skip setFont
    // and setPen. Shapes, rich text and borders change the pen or font, so each of them resets it.
    const ReportTextStyle *current = nullptr;
    const QPaintDevice *device = painter.device();
    // True only when the device and dpiX both match the measuring resolution, the one at which
    // texts were fitted during layout.
    const bool measuredAlike = device && device->logicalDpiX() == ReportFont::MeasuringDpi &&
                               qFuzzyCompare(dpiX, qreal(ReportFont::MeasuringDpi));
    for (const PlacedElement &e : page.elements) {
        // Boxes are in inches; at 1200 dpi, a box 1 inch from the left edge starts at x = 1200.
        const QRectF rect(e.box.left() * dpiX, e.box.top() * dpiY, e.box.width() * dpiX, e.box.height() * dpiY);
        if (e.background.isValid())
            painter.fillRect(rect, e.background);
        switch (e.kind) {
        case K::Picture:
            painter.drawImage(rect, e.picture);
            break;
        case K::Shape:
            drawShape(painter, e.shape, rect, dpiY);
            current = nullptr;
            break;
        case K::RichText:
            ReportRichText::draw(painter, e.text, e.style, rect);
            current = nullptr;
            break;
        case K::Box:
            break;
        case K::Text: {
            if (e.text.isEmpty())
                break;
            // Font and pen are set only when the style differs from the last one applied.
            if (!current || !(*current == e.style)) {
                painter.setFont(ReportFont::font(e.style));
                painter.setPen(e.style.color);
                current = &e.style;
            }
            // Text with no vertical alignment sits at the top of its box.
            const Qt::Alignment vertical =
                (e.alignment & Qt::AlignVertical_Mask) ? (e.alignment & Qt::AlignVertical_Mask) : Qt::AlignTop;
            // TextDontClip lets text run past its box. Text that does not wrap is kept on one
            // line.
            const int flags = int(e.alignment & Qt::AlignHorizontal_Mask) | int(vertical) | Qt::TextDontClip |
                              (e.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
            // Texts holding the placeholder show the real count when it is known.
            QString shown = e.hasPageCount ? e.shownText(pageCount) : e.text;
            // Texts were fitted to their boxes as this device measures them, unless it measures
            // otherwise (a screen, a printer) or the number of pages came in since.
            if (!e.wordWrap && (e.hasPageCount || !measuredAlike))
                shown = ReportTextFit::elided(shown, QFontMetricsF(painter.font(), painter.device()), rect.width());
            painter.drawText(rect, flags, shown);
            break;
        }
        }
        // Borders are drawn after the content, so they lie on top of it.
        if (e.border.sides != ReportBorder::NoSides) {
            drawBorder(painter, e.border, rect, dpiY);
            current = nullptr;
        }
    }
    painter.restore();
}

} // namespace ReportRenderer
