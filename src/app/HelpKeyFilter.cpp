// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpKeyFilter.h"

#include "app/HelpViewer.h"
#include "widgets/HelpContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

int HelpKeyFilter::contextFor(QObject *receiver)
{
    // With a menu open, the highlighted item's own context comes first. When there is none (no
    // item, or no context set), the active window is asked, not the receiver.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        if (const int context = HelpViewer::actionHelpContext(menu->activeAction()))
            return context;
        return helpContext(QApplication::activeWindow());
    }
    // Otherwise the widget receiving the key is asked, then the focus widget, then the active
    // window, whichever is present first.
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        widget = QApplication::focusWidget();
    if (!widget)
        widget = QApplication::activeWindow();
    return helpContext(widget);
}

bool HelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only F1 with no modifiers counts (the keypad flag is ignored); Shift+F1 or Ctrl+F1 pass on
    // untouched.
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The context is read before the popups close, because it depends on the open menu's
    // highlighted item.
    const int context = contextFor(watched);
    // Nested popups close one at a time, so no menu stays over the help window.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (context > 0)
        HelpViewer::showContext(context);
    else
        HelpViewer::showContents();
    return true;
}
