// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundView.h"

#include "common/PictureHelpers.h"

#include <QPainter>

BackgroundView::BackgroundView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
    // The paint handler draws over the whole area itself, so Qt is told to skip erasing the widget
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundView::setPicture(const QImage &picture, bool centered)
{
    m_picture = picture;
    m_centered = centered;
    // The old scaled copy is dropped so that the next paint scales the new picture; without this,
    // a copy of the same size would keep showing the old picture.
    m_fitted = QImage();
    update();
}

void BackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Dark);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), background);
        return;
    }
    if (m_centered) {
        painter.fillRect(rect(), background);
        // The picture is centred at its own size, so it may start at a negative offset: a 200×100
        // picture in a 400×300 view goes at (100, 100), and one larger than the view is cut off on
        // both sides.
        const QRect target(QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2),
                           m_picture.size());
        painter.drawImage(target.topLeft(), m_picture);
        return;
    }
    // The picture is scaled again only when the view's size differs from the size of the kept
    // copy.
    if (m_fitted.size() != size())
        m_fitted = FitPictureToImage(m_picture, size(), background);
    painter.drawImage(0, 0, m_fitted);
}
