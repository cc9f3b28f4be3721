// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

class QFont;
class QFontMetricsF;

// Fits a text into its box, so that no text is drawn over a neighbour and none is cut unseen. A
// line too wide for its box ends with an ellipsis at the box's edge ("Ornamental vase wi…"); a
// wrapped text breaks inside words where a word is wider than the box, and its last line ends
// with an ellipsis when it has more lines than the box holds. An amount first shrinks its font,
// down to MinimumPointSize, before it is cut.
namespace ReportTextFit {

constexpr qreal MinimumPointSize = 6;

struct Fitted
{
    QString text;   // the text itself when it fits
    qreal size = 0; // the style's point size, or the smaller one a shrunk amount takes
};

// Measured as on ReportFont::measuringDevice(); `box` in inches (a height below one line holds one).
Fitted fit(const QString &text, const ReportTextStyle &style, const QSizeF &box, bool wordWrap, bool shrink);

// The lines of a text wrapped at `width` device pixels of the measuring device (paragraphs kept,
// a word wider than the line broken), each without blanks at its ends.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width);

// A single line cut with an ellipsis to `width` in the units of `metrics`, or the text when it fits.
QString elided(const QString &text, const QFontMetricsF &metrics, qreal width);

} // namespace ReportTextFit
