// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CuriodexApplication.h"

#include "widgets/HandlerGuard.h"

CuriodexApplication::CuriodexApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setWindowIcon(programIcon());
    setDesktopFileName(QStringLiteral("curiodex"));
}

QIcon CuriodexApplication::programIcon()
{
    return QIcon(QStringLiteral(":/icons/curiodex.svg"));
}

bool CuriodexApplication::notify(QObject *receiver, QEvent *event)
{
    // The last resort: windows catch their own failures at their handlers.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentFailure();
    }
    return false;
}

void CuriodexApplication::reportFailure(const QString &text)
{
    ShowFailure(text);
}
