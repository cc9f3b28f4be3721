// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

// One thing placed on a laid-out page, ready to draw: a text, a rich text, a picture already fitted
// into its box, a shape or a line, or a plain box (background and border only, as of a region).
struct PlacedElement
{
    enum class Kind { Text, RichText, Picture, Shape, Box };

    // Stands in a text for the number of pages until it is known; see shownText().
    static QString pageCountPlaceholder() { return QStringLiteral("\uFDD0#\uFDD1"); }

    Kind kind = Kind::Text;
    QRectF box; // inches from the page's top left
    // The text; for RichText the (already made safe) HTML.
    QString text;
    ReportTextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    QColor background; // invalid: none
    ReportBorder border;
    ReportShape shape;         // for Shape (lines too)
    QImage picture;            // box-sized, white around the picture
    QRect pictureRect;         // where the picture itself lies within `picture`, in its pixels
    bool hasPageCount = false; // `text` holds pageCountPlaceholder()

    bool isPicture() const { return kind == Kind::Picture; }
    // The text with the number of pages put in (a count below 1 leaves "?" in its place).
    QString shownText(int pageCount) const
    {
        if (!hasPageCount)
            return text;
        QString shown = text;
        return shown.replace(pageCountPlaceholder(), pageCount > 0 ? QString::number(pageCount) : QStringLiteral("?"));
    }
};

// A page as a list of positioned elements, ready to be drawn on any device.
struct LaidOutPage
{
    int number = 0;
    QList<PlacedElement> elements;
    // Some text needs the number of pages (see fillPageCount()).
    bool hasPageCount = false;

    // Puts the number of pages into the texts that wait for it.
    void fillPageCount(int pageCount)
    {
        if (!hasPageCount)
            return;
        for (PlacedElement &e : elements)
            if (e.hasPageCount) {
                e.text = e.shownText(pageCount);
                e.hasPageCount = false;
            }
        hasPageCount = false;
    }

    // The first text element with exactly this text, or nullptr.
    const PlacedElement *find(const QString &text) const
    {
        for (const PlacedElement &e : elements)
            if (e.kind == PlacedElement::Kind::Text && e.text == text)
                return &e;
        return nullptr;
    }
};
