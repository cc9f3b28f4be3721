// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/PicturePanel.h"

#include "common/PictureHelpers.h"

#include <QLabel>
#include <QPixmap>

PicturePanel::PicturePanel(QWidget *parent)
    : QFrame(parent)
    , m_caption(new QLabel(QStringLiteral("None"), this))
    , m_box(new QLabel(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(PanelSize, PanelSize);
    m_caption->setAlignment(Qt::AlignCenter);
    // The caption covers the whole panel, so it shows whenever the box is hidden.
    m_caption->setGeometry(0, 0, PanelSize, PanelSize);
    // Centres the box on the panel: (201 - 197) / 2 puts it 2 pixels in from each edge.
    const int inset = (PanelSize - BoxSize) / 2;
    m_box->setGeometry(inset, inset, BoxSize, BoxSize);
    m_box->setAlignment(Qt::AlignCenter);
    m_box->hide();
}

void PicturePanel::showPicture(const QImage &picture)
{
    m_shown = FitPictureToImage(picture, QSize(BoxSize, BoxSize), palette().color(QPalette::Window));
    m_box->setPixmap(QPixmap::fromImage(m_shown));
    // Dropping the tool tip removes a load error left by an earlier clearPicture.
    setToolTip(QString());
    // A fit that yields a null image leaves the box hidden, so the caption shows.
    m_box->setVisible(!m_shown.isNull());
}

void PicturePanel::clearPicture(const QString &reason)
{
    m_shown = QImage();
    m_box->clear();
    m_box->hide();
    // With no reason given, the tool tip is emptied.
    setToolTip(reason);
}
