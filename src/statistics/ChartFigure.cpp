// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartFigure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// Sizes in pixels: the margin around the chart, the band kept for the title, and the two font
// sizes that paint and svg() both use.
constexpr double Margin = 16;
constexpr double TitleHeight = 32;
constexpr int TextPixels = 13;
constexpr int TitlePixels = 16;

// Labels become element content in the SVG, so any markup characters in them must be escaped.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Every SVG coordinate is written with two decimals, so 12.5 is written 12.50.
QString number(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

ChartColours ChartColours::of(const QPalette &palette)
{
    ChartColours c;
    c.background = palette.color(QPalette::Base);
    c.text = palette.color(QPalette::Text);
    c.line = palette.color(QPalette::Mid);
    // Hues spread around the circle, light on a dark background and darker on a light one.
    const bool dark = c.background.lightnessF() < 0.5;
    for (int i = 0; i < ChartSlices::MostShown + 1; ++i) {
        // The hue moves five parts of the circle per step, so neighbouring entries lie far apart.
        // With 12 entries, i = 1 gives 5·360/12 = 150, and i = 2 gives 300.
        const int hue = (i * 360 * 5 / (ChartSlices::MostShown + 1)) % 360;
        c.series.append(QColor::fromHsl(hue, dark ? 170 : 190, dark ? 150 : 110));
    }
    // Index MostShown is the grey that both layouts choose for a slice whose group is negative.
    c.series.last() = dark ? QColor(150, 150, 150) : QColor(128, 128, 128); // "Other"
    return c;
}

// Colours from a fixed white background with black text, whatever the current palette.
ChartColours ChartColours::light()
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    return of(palette);
}

QFont ChartFigure::font(bool title)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // Title text is bold at 16 pixels and other text is 13 pixels; svg() writes the same sizes.
    f.setPixelSize(title ? TitlePixels : TextPixels);
    f.setBold(title);
    return f;
}

void ChartFigure::addText(const QRectF &rect, const QString &text, Qt::Alignment alignment, const QColor &colour,
                          bool bold, int slice)
{
    Shape s;
    s.type = Shape::Type::Text;
    s.rect = rect;
    // Text too wide for its box is cut with an ellipsis, measured in the font paint uses. The
    // shortened text is stored, so screen and SVG show the same words.
    s.text = QFontMetricsF(font(bold)).elidedText(text, Qt::ElideRight, rect.width());
    // Vertical centring is always added, and svg() matches it with a central baseline.
    s.alignment = alignment | Qt::AlignVCenter;
    s.fill = colour;
    s.bold = bold;
    s.slice = slice;
    m_shapes.append(s);
}

ChartFigure ChartFigure::layOut(Kind kind, const QString &title, const QList<ChartSlice> &slices, const QSizeF &size,
                                const ChartColours &colours)
{
    ChartFigure figure;
    figure.m_size = size;
    figure.m_background = colours.background;
    figure.addText(QRectF(Margin, Margin / 2, size.width() - 2 * Margin, TitleHeight), title, Qt::AlignHCenter,
                   colours.text, true);
    // The plot area starts under the title, with half a margin at the top and a whole one at the
    // bottom. For a height of 400 it runs from 40 and is 400 − 32 − 24 = 344 high.
    const QRectF area(Margin, Margin / 2 + TitleHeight, size.width() - 2 * Margin,
                      size.height() - TitleHeight - 1.5 * Margin);
    // With no slices, the area shows only "No items".
    if (slices.isEmpty())
        figure.addText(area, QStringLiteral("No items"), Qt::AlignHCenter, colours.text);
    else if (kind == Kind::Bar)
        figure.layOutBars(slices, area, colours);
    else
        figure.layOutPie(slices, area, colours);
    return figure;
}

void ChartFigure::layOutBars(const QList<ChartSlice> &slices, const QRectF &area, const ChartColours &colours)
{
    const QFontMetricsF metrics(font());
    double labelWidth = 0;
    double valueWidth = 0;
    double low = 0;
    double high = 0;
    // low and high start at 0, so the range always holds zero. With only positive values low stays
    // 0, and the bars grow right from the axis.
    for (const ChartSlice &s : slices) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(s.label) + 8);
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(s.valueText) + 8);
        low = std::min(low, s.value);
        high = std::max(high, s.value);
    }
    // The labels take at most 35% of the width and the values at most 25%, so long names cannot
    // squeeze the bars away.
    labelWidth = std::min(labelWidth, area.width() * 0.35);
    valueWidth = std::min(valueWidth, area.width() * 0.25);
    const double left = area.left() + labelWidth + 4;
    // The width is at least 1, so a very narrow area still gives a scale.
    const double width = std::max(1.0, area.width() - labelWidth - valueWidth - 8);
    // high equals low only when every value is zero. The scale is then 0, and every bar has no
    // width.
    const double scale = high > low ? width / (high - low) : 0;
    // zero is where the value 0 falls. With low −50, high 150 and width 200, the scale is 1 and
    // zero sits 50 right of left.
    const double zero = left - low * scale;
    // Rows are at most 36 high; when more slices than that fit, the rows shrink to share the area.
    const double row = std::min(36.0, area.height() / slices.size());
    for (int i = 0; i < slices.size(); ++i) {
        const ChartSlice &s = slices.at(i);
        const double top = area.top() + i * row;
        addText(QRectF(area.left(), top, labelWidth, row), s.label, Qt::AlignRight, colours.text, false, i);
        Shape bar;
        bar.type = Shape::Type::Box;
        const double end = zero + s.value * scale;
        // Runs from the axis to the value's end in either direction, and fills the middle 70% of
        // the row's height.
        bar.rect =
            QRectF(QPointF(std::min(zero, end), top + row * 0.15), QPointF(std::max(zero, end), top + row * 0.85));
        bar.fill = colours.seriesColour(s.group < 0 ? ChartSlices::MostShown : i);
        bar.slice = i;
        m_shapes.append(bar);
        addText(QRectF(area.right() - valueWidth, top, valueWidth, row), s.valueText, Qt::AlignRight, colours.text,
                false, i);
    }
    Shape axis;
    axis.type = Shape::Type::Line;
    // The axis crosses every row at the place where the value 0 falls.
    axis.line = QLineF(zero, area.top(), zero, area.top() + row * slices.size());
    axis.stroke = colours.line;
    m_shapes.append(axis);
}

void ChartFigure::layOutPie(const QList<ChartSlice> &slices, const QRectF &area, const ChartColours &colours)
{
    double total = 0;
    // Only positive values count toward the total, so a negative one cannot shrink the others'
    // shares.
    for (const ChartSlice &s : slices)
        total += std::max(0.0, s.value);
    // The circle takes the area's height, or 45% of its width if that is less, leaving the rest
    // for the legend.
    const double diameter = std::min(area.height(), area.width() * 0.45);
    const QRectF circle(area.left(), area.top() + (area.height() - diameter) / 2, diameter, diameter);
    double angle = 90; // from twelve o'clock, clockwise
    const double legendLeft = circle.right() + 24;
    const double row = std::min(24.0, area.height() / slices.size());
    for (int i = 0; i < slices.size(); ++i) {
        const ChartSlice &s = slices.at(i);
        const QColor colour = colours.seriesColour(s.group < 0 ? ChartSlices::MostShown : i);
        QString share = QStringLiteral("\u2013");
        // Nothing or less than nothing has no slice; the legend still names it.
        if (s.value > 0 && total > 0) {
            Shape wedge;
            wedge.type = Shape::Type::Wedge;
            wedge.rect = circle;
            wedge.startAngle = angle;
            // Qt measures angles counter-clockwise, so a negative span turns clockwise. A value of
            // 25 out of 100 spans −90, from twelve o'clock to three.
            wedge.spanAngle = -360.0 * s.value / total;
            wedge.fill = colour;
            wedge.stroke = colours.background;
            wedge.slice = i;
            // The next wedge starts where this one ends.
            angle += wedge.spanAngle;
            m_shapes.append(wedge);
            // A share of 25 out of 100 reads "25.0%".
            share = QString::number(100.0 * s.value / total, 'f', 1) + u'%';
        }
        const double top = area.top() + i * row;
        Shape key;
        key.type = Shape::Type::Box;
        // A 12 by 12 key, centred in its legend row.
        key.rect = QRectF(legendLeft, top + row / 2 - 6, 12, 12);
        key.fill = colour;
        key.slice = i;
        m_shapes.append(key);
        addText(QRectF(legendLeft + 18, top, area.right() - legendLeft - 18, row),
                QStringLiteral("%1: %2 (%3)").arg(s.label, s.valueText, share), Qt::AlignLeft, colours.text, false, i);
    }
}

void ChartFigure::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is filled first, so shapes are drawn over it in the order they were added.
    painter.fillRect(QRectF(QPointF(0, 0), m_size), m_background);
    for (const Shape &s : m_shapes) {
        switch (s.type) {
        case Shape::Type::Box:
            painter.fillRect(s.rect, s.fill);
            break;
        case Shape::Type::Wedge:
            painter.setPen(QPen(s.stroke, 1));
            painter.setBrush(s.fill);
            // QPainter takes angles in sixteenths of a degree.
            painter.drawPie(s.rect, qRound(s.startAngle * 16), qRound(s.spanAngle * 16));
            break;
        case Shape::Type::Line:
            painter.setPen(QPen(s.stroke, 1));
            painter.drawLine(s.line);
            break;
        case Shape::Type::Text:
            painter.setPen(s.fill);
            painter.setFont(font(s.bold));
            painter.drawText(s.rect, int(s.alignment), s.text);
            break;
        }
    }
    painter.restore();
}

namespace {

// The wedge's angles as ChartFigure keeps them: degrees counter-clockwise from three o'clock, with
// y growing downwards on the page.
bool wedgeContains(const ChartFigure::Shape &wedge, const QPointF &point)
{
    const QPointF centre = wedge.rect.center();
    const double rx = wedge.rect.width() / 2;
    const double ry = wedge.rect.height() / 2;
    // A wedge with no width or height contains nothing.
    if (rx <= 0 || ry <= 0)
        return false;
    // Scaled to a unit circle, so the wedge's ellipse is tested as a circle.
    const double dx = (point.x() - centre.x()) / rx;
    const double dy = (point.y() - centre.y()) / ry;
    if (dx * dx + dy * dy > 1)
        return false;
    double from = wedge.startAngle;
    double span = wedge.spanAngle;
    // A negative span becomes the same arc running counter-clockwise from its other end: a start
    // of 90 with a span of −90 becomes a start of 0 with a span of 90.
    if (span < 0) {
        from += span;
        span = -span;
    }
    if (span >= 360)
        return true;
    // −dy because y grows downwards. The angle past the arc's start is folded into 0 to 360, so a
    // point straight up gives 90 − 0 = 90, within a span of 90.
    double angle = qRadiansToDegrees(std::atan2(-dy, dx)) - from;
    angle -= 360 * std::floor(angle / 360);
    return angle <= span;
}

} // namespace

int ChartFigure::sliceAt(const QPointF &point) const
{
    // The shape drawn last is the one on top.
    for (auto s = m_shapes.crbegin(); s != m_shapes.crend(); ++s) {
        // Shapes tied to no slice never match.
        if (s->slice < 0)
            continue;
        // Boxes and texts are tested by their rectangle, so a slice is also found by its label,
        // its value or its legend key.
        const bool hit = s->type == Shape::Type::Wedge ? wedgeContains(*s, point) : s->rect.contains(point);
        if (hit)
            return s->slice;
    }
    return -1;
}

std::optional<QPointF> ChartFigure::sliceCentre(int slice) const
{
    std::optional<QPointF> named; // the slice's name or legend key, for a slice with no bar or wedge to show
    for (const Shape &s : m_shapes) {
        if (s.slice != slice)
            continue;
        if (s.type == Shape::Type::Wedge) {
            // Points along the wedge's middle angle, 0.3 of the width out from the centre, which
            // is 60% of the radius.
            const double angle = qDegreesToRadians(s.startAngle + s.spanAngle / 2);
            return s.rect.center() +
                   QPointF(std::cos(angle) * s.rect.width(), -std::sin(angle) * s.rect.height()) * 0.3;
        }
        // A box counts only when it is not empty, such as a bar of value zero, and no later shape
        // covers its centre.
        if (s.type == Shape::Type::Box && !s.rect.isEmpty() && sliceAt(s.rect.center()) == slice)
            return s.rect.center();
        // Otherwise the first shape of the slice that has an area, such as its label, is used.
        if (!named && !s.rect.isEmpty())
            named = s.rect.center();
    }
    return named;
}

QByteArray ChartFigure::svg() const
{
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" font-family=\"Liberation Sans, Arial, sans-serif\">\n")
               .arg(number(m_size.width()), number(m_size.height()));
    out += QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"%3\"/>\n")
               .arg(number(m_size.width()), number(m_size.height()), m_background.name());
    for (const Shape &s : m_shapes) {
        switch (s.type) {
        case Shape::Type::Box:
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(number(s.rect.x()), number(s.rect.y()), number(s.rect.width()), number(s.rect.height()),
                            s.fill.name());
            break;
        case Shape::Type::Wedge: {
            const QPointF c = s.rect.center();
            const double r = s.rect.width() / 2;
            // An arc whose ends meet draws nothing in SVG, so a full pie is written as a circle.
            if (std::abs(s.spanAngle) >= 359.999) {
                out += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                           .arg(number(c.x()), number(c.y()), number(r), s.fill.name());
                break;
            }
            auto at = [&](double degrees) {
                const double a = qDegreesToRadians(degrees);
                // y is negated as in wedgeContains, since SVG's y also grows downwards.
                return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
            };
            const QPointF from = at(s.startAngle);
            const QPointF to = at(s.startAngle + s.spanAngle);
            // The large-arc flag is set for spans over 180 degrees. The sweep flag is set for
            // negative spans, which turn clockwise on screen.
            out += QStringLiteral("<path d=\"M %1 %2 L %3 %4 A %5 %5 0 %6 %7 %8 %9 Z\" fill=\"%10\" stroke=\"%11\"/>\n")
                       .arg(number(c.x()), number(c.y()), number(from.x()), number(from.y()), number(r))
                       .arg(std::abs(s.spanAngle) > 180 ? 1 : 0)
                       .arg(s.spanAngle < 0 ? 1 : 0)
                       .arg(number(to.x()), number(to.y()), s.fill.name(), s.stroke.name());
            break;
        }
        case Shape::Type::Line:
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\"/>\n")
                       .arg(number(s.line.x1()), number(s.line.y1()), number(s.line.x2()), number(s.line.y2()),
                            s.stroke.name());
            break;
        case Shape::Type::Text: {
            QString anchor = QStringLiteral("start");
            double x = s.rect.left();
            // The text anchor and x follow the alignment, so right-aligned labels and values end
            // at the box's right edge as they do on screen.
            if (s.alignment & Qt::AlignRight) {
                anchor = QStringLiteral("end");
                x = s.rect.right();
            } else if (s.alignment & Qt::AlignHCenter) {
                anchor = QStringLiteral("middle");
                x = s.rect.center().x();
            }
            // A central baseline puts the text's middle on the box's centre line, matching
            // AlignVCenter on screen.
            out += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\"%4 fill=\"%5\" text-anchor=\"%6\" "
                                  "dominant-baseline=\"central\">%7</text>\n")
                       .arg(number(x), number(s.rect.center().y()))
                       .arg(s.bold ? TitlePixels : TextPixels)
                       .arg(s.bold ? QStringLiteral(" font-weight=\"bold\"") : QString(), s.fill.name(), anchor,
                            escaped(s.text));
            break;
        }
        }
    }
    out += QStringLiteral("</svg>\n");
    // Encoded as UTF-8, as the XML declaration states.
    return out.toUtf8();
}
