// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QIcon>

// The program's application object. Windows catch their failures at their own handlers
// (widgets/HandlerGuard.h); as a last resort a failure that none of them handles (a store error or
// any other exception thrown by an event handler) is shown in an error box, and the program keeps running.
// It gives every window the program icon and the program's style (widgets/ProgramStyle.h), and
// names the desktop entry (curiodex.desktop) so that desktops match the windows to it.
class CuriodexApplication : public QApplication
{
    Q_OBJECT

public:
    CuriodexApplication(int &argc, char **argv);

    // The program icon of every window, in the sizes a window manager is given.
    static QIcon programIcon();

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the failure's text (a general text when it has none), after putting back any busy
    // cursor. A failure while a failure is being shown only goes to the log.
    static void reportFailure(const QString &text);
};
