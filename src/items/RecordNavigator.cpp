// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RecordNavigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Four 25 by 25 buttons side by side make the 100 by 25 navigator.
constexpr int ButtonWidth = 25;
constexpr int ButtonHeight = 25;

// A small black triangle pointing left or right, with a bar for first and last.
QIcon arrowIcon(RecordNavigator::Button which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // First and Prior point left; First and Last also get a bar.
    const bool left = which == RecordNavigator::First || which == RecordNavigator::Prior;
    const bool bar = which == RecordNavigator::First || which == RecordNavigator::Last;
    QPainterPath triangle;
    if (left) {
        triangle.moveTo(11, 3);
        triangle.lineTo(4, 8);
        triangle.lineTo(11, 13);
    } else {
        triangle.moveTo(5, 3);
        triangle.lineTo(12, 8);
        triangle.lineTo(5, 13);
    }
    triangle.closeSubpath();
    // The shift makes the tip meet the bar: the left tip moves from x 4 to 5, the bar's inner
    // edge, and the right tip from 12 to 11.
    if (bar)
        triangle.translate(left ? 1 : -1, 0);
    painter.drawPath(triangle);
    if (bar)
        painter.drawRect(left ? QRectF(3, 3, 2, 10) : QRectF(11, 3, 2, 10));
    return QIcon(pixmap);
}

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    // Indexed by the Button value, so this order has to match the enum's order.
    static const char *const tips[] = {"First record", "Prior record", "Next record", "Last record"};
    for (int i = First; i <= Last; ++i) {
        auto *button = new QToolButton(this);
        button->setIcon(arrowIcon(Button(i)));
        button->setToolTip(QString::fromLatin1(tips[i]));
        // Buttons go left to right in enum order: First at x 0, Prior at 25, Next at 50, Last at
        // 75.
        button->setGeometry(i * ButtonWidth, 0, ButtonWidth, ButtonHeight);
        button->setFocusPolicy(Qt::TabFocus);
        // Each lambda captures its own i, so every button reports its own Button value.
        connect(button, &QToolButton::clicked, this, [this, i] { Q_EMIT clicked(Button(i)); });
        m_buttons[i] = button;
    }
    setFixedSize(4 * ButtonWidth, ButtonHeight);
}

void RecordNavigator::setPosition(bool atStart, bool atEnd)
{
    // At the start, First and Prior are both off; at the end, Next and Last are both off.
    m_buttons[First]->setEnabled(!atStart);
    m_buttons[Prior]->setEnabled(!atStart);
    m_buttons[Next]->setEnabled(!atEnd);
    m_buttons[Last]->setEnabled(!atEnd);
}
