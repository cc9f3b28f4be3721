// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpViewer.h"

#include "app/HelpKeyFilter.h"
#include "app/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {
// This is the dynamic property name under which a QAction carries its help context.
constexpr const char *ActionContextProperty = "curiodexHelpContext";

// These are QPointers, so a deleted main window, filter or help window reads as null rather than
// as a dangling pointer.
QPointer<QWidget> mainWindow;
QPointer<HelpKeyFilter> keyFilter;
QList<QPointer<HelpWindow>> windows;

// The window the help window belongs to: the modal window on show (a help window beside it
// would otherwise be blocked), else the main window.
QWidget *Owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return mainWindow;
}

HelpWindow *WindowFor(QWidget *owner)
{
    // Help windows delete themselves when closed, leaving null entries; these are dropped before
    // the search.
    windows.removeAll(nullptr);
    // There is one help window per owner: an open one is reused and keeps its current place, and
    // only a new one is centred.
    for (const QPointer<HelpWindow> &w : std::as_const(windows))
        if (w->parentWidget() == owner)
            return w;
    auto *window = new HelpWindow(owner);
    windows.append(window);
    // Over the middle of its owner (or of the screen) when it first opens.
    QRect area = owner && owner->isVisible() ? owner->window()->frameGeometry() : QRect();
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame(QPoint(), window->size());
    // A 680×560 window over an owner frame centred at (640, 400) goes to (300, 120).
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
    return window;
}

HelpWindow *Present(HelpWindow *window)
{
    // The window is brought to the front and asked to become active even when it was already open
    // behind other windows.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
} // namespace

namespace HelpViewer {

void install(QWidget *main)
{
    mainWindow = main;
    // The filter is made once, parented to the application; a second install only changes the main
    // window.
    if (!keyFilter) {
        keyFilter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(keyFilter);
    }
}

void uninstall()
{
    closeAll();
    // Deleting the filter also takes it out of the application's filters; when it is already gone,
    // this deletes null, which does nothing.
    delete keyFilter;
    mainWindow = nullptr;
}

HelpWindow *showContents()
{
    HelpWindow *window = WindowFor(Owner());
    window->showContents();
    return Present(window);
}

HelpWindow *showContext(int context)
{
    HelpWindow *window = WindowFor(Owner());
    window->showTopic(context);
    return Present(window);
}

void closeAll()
{
    // The list is copied and cleared first, so closing windows never touches the list being
    // walked; entries that are already null delete nothing.
    const QList<QPointer<HelpWindow>> open = windows;
    windows.clear();
    for (const QPointer<HelpWindow> &w : open)
        delete w.data();
}

HelpWindow *currentWindow()
{
    windows.removeAll(nullptr);
    // The search runs from the newest entry, so the most recently opened visible window is the one
    // returned.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

void setActionHelpContext(QAction *action, int context)
{
    action->setProperty(ActionContextProperty, context);
}

int actionHelpContext(const QAction *action)
{
    // A null action, or one without the property, gives 0.
    return action ? action->property(ActionContextProperty).toInt() : 0;
}

} // namespace HelpViewer
