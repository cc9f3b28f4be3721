// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/ChartSlices.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

// The colours of a chart, taken from a palette so that a dark desktop gets a dark chart.
struct ChartColours
{
    QColor background;
    QColor text;
    QColor line;
    QList<QColor> series;

    static ChartColours of(const QPalette &palette);
    // The colours of the chart written to a file: a light background.
    static ChartColours light();
    QColor seriesColour(int index) const { return series.at(index % series.size()); }
};

// A chart laid out as plain shapes (boxes, pie wedges, lines and texts) in pixels, ready to be drawn
// with a painter (PNG, PDF, paper) or written as SVG, so each output shows the same chart. Bars are
// horizontal, each named on its left with its figure at its end; a pie has a legend beside it that
// names every slice with its figure and share.
class ChartFigure
{
public:
    enum class Kind { Bar, Pie };

    struct Shape
    {
        enum class Type { Box, Wedge, Line, Text };
        Type type = Type::Box;
        QRectF rect;           // a box; a wedge's circle; a text's box
        double startAngle = 0; // degrees, counter-clockwise from three o'clock
        double spanAngle = 0;
        QLineF line;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QColor fill;
        QColor stroke;
        bool bold = false;
        int slice = -1; // the slice a bar, wedge or legend belongs to
    };

    static constexpr int DefaultWidth = 800;
    static constexpr int DefaultHeight = 500;

    static ChartFigure layOut(Kind kind, const QString &title, const QList<ChartSlice> &slices, const QSizeF &size,
                              const ChartColours &colours);

    QSizeF size() const { return m_size; }
    const QList<Shape> &shapes() const { return m_shapes; }
    QColor background() const { return m_background; }
    // The font of the texts; a title is a larger bold one.
    static QFont font(bool title = false);

    void paint(QPainter &painter) const;
    // The slice whose bar, wedge or legend text lies under the point; -1 for none.
    int sliceAt(const QPointF &point) const;
    // A point well inside the slice's bar or wedge, or on its name when it has none to show (a bar
    // of nothing; a pie has no wedge for nothing); null when the figure does not show the slice.
    std::optional<QPointF> sliceCentre(int slice) const;
    // The figure as an SVG document (UTF-8).
    QByteArray svg() const;

private:
    void addText(const QRectF &rect, const QString &text, Qt::Alignment alignment, const QColor &colour,
                 bool bold = false, int slice = -1);
    void layOutBars(const QList<ChartSlice> &slices, const QRectF &area, const ChartColours &colours);
    void layOutPie(const QList<ChartSlice> &slices, const QRectF &area, const ChartColours &colours);

    QSizeF m_size;
    QColor m_background;
    QList<Shape> m_shapes;
};
