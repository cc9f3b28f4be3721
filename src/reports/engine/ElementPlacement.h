// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"
#include "reports/engine/ReportRow.h"
#include "reports/layout/ReportBand.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <functional>

// How the elements of a band become placed elements: where each goes in the band, how far a
// stretching text or rich text reaches down, pictures loaded and fitted into their boxes, figures,
// and the boxes of regions with their children inside. What a text element says comes from the
// caller (values, totals and expressions belong to the paginator).
class ElementPlacement
{
public:
    // Where elements go: the band's left edge on the page and the width a zero-width box reaches to.
    struct Frame
    {
        qreal left = 0;
        qreal width = 0;
        int level = -1; // the group level whose counts and totals the texts mean; -1 none
    };
    // The text an element shows for the row at the group level.
    using TextOf = std::function<QString(const ReportElement &, const ReportRow &, int level)>;

    ElementPlacement(TextOf textOf, int pictureDpi, bool showsPageCount);

    // Places the band's elements with the band's top at 0; `height` grows to where a stretching
    // element ends.
    void addElements(const ReportBand &band, const ReportRow &row, const Frame &frame, QList<PlacedElement> *out,
                     qreal *height) const;

    // The lines of a text wrapped to `width` inches in the font: at word boundaries, and within a
    // word only where the word alone is wider than the line. Line ends in the text start new lines
    // (an empty line for an empty paragraph). Takes time in proportion to the text's length. A width
    // narrower than every character gives no lines at all.
    static QStringList wrap(const QString &text, const QFont &font, qreal width);

private:
    void addElement(const ReportElement &element, const ReportRow &row, const Frame &frame, QPointF origin,
                    QList<PlacedElement> *out, qreal *bottom) const;
    void addPicture(const QString &path, const QRectF &box, QList<PlacedElement> *out) const;
    void addLines(const ReportElement &element, const QString &text, const QRectF &box, QList<PlacedElement> *out,
                  qreal *bottom) const;

    TextOf m_textOf;
    int m_pictureDpi;
    bool m_showsPageCount;
};
