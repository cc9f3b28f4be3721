// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TSplashForm.h"

#include "app/SplashPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(SplashPicture(devicePixelRatioF()))
{
    // The window is the picture's size in device-independent pixels plus FrameWidth on every side,
    // so a 400×300 picture gives a 404×304 window.
    setFixedSize(m_picture.deviceIndependentSize().toSize() + QSize(2 * FrameWidth, 2 * FrameWidth));
    // Without a primary screen the window keeps the position it was given when created.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TSplashForm::showNow()
{
    show();
    raise();
    repaint();
    // Only events other than user input are processed, so the paint reaches the screen before
    // start-up goes on and nothing can be clicked meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The picture sits FrameWidth in from each edge, so the black fill shows only as the frame
    // around it.
    painter.drawPixmap(FrameWidth, FrameWidth, m_picture);
}
