// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"

#include <QRectF>
#include <QString>

class QPainter;

// The rich text of a report: a small, safe part of HTML, laid out and drawn by Qt's text document
// with nothing loaded from outside (no pictures, style sheets or links are fetched).
namespace ReportRichText {

// The HTML with only the markup for text kept: paragraphs, line breaks, lists, tables, headings and
// character formats with their colour, size, face and alignment. Scripts, style sheets, pictures,
// links, forms and comments are dropped, and so is anything in a style that could fetch a resource.
QString safeHtml(const QString &html);

// The height in inches of the HTML (made safe first) wrapped to `width` inches in the style's font.
qreal height(const QString &html, const ReportTextStyle &style, qreal width);

// Draws the HTML (made safe first) into `rect`, in the pixels of the painter's device, at that device's resolution.
void draw(QPainter &painter, const QString &html, const ReportTextStyle &style, const QRectF &rect);

} // namespace ReportRichText
