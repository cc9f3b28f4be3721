#pragma once

#include "reports/ReportElement.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

// One thing placed on a laid-out page: a text, or a picture already fitted into its box.
struct PlacedElement
{
    QRectF box; // inches from the page's top left
    QString text;
    ReportTextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool isPicture = false;
    QImage picture;    // box-sized, white around the picture
    QRect pictureRect; // where the picture itself lies within `picture`, in its pixels
};

// A page as a list of positioned elements, ready to be drawn on any device.
struct LaidOutPage
{
    int number = 0;
    QList<PlacedElement> elements;

    // The first element with exactly this text, or nullptr.
    const PlacedElement *find(const QString &text) const
    {
        for (const PlacedElement &e : elements)
            if (!e.isPicture && e.text == text)
                return &e;
        return nullptr;
    }
};
