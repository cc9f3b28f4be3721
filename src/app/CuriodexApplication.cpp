// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CuriodexApplication.h"

#include "widgets/HandlerGuard.h"

#include <QImage>
#include <QPixmap>

CuriodexApplication::CuriodexApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setWindowIcon(programIcon());
    setDesktopFileName(QStringLiteral("curiodex"));
}

QIcon CuriodexApplication::programIcon()
{
    // Pictures drawn from the SVG icon when the program was built, in the sizes a window manager
    // is given.
    // Read as PNG by name: no image plugin is asked what the files hold.
    QIcon icon;
    for (int size : {16, 32, 64, 128}) {
        QImage picture;
        if (picture.load(QStringLiteral(":/icons/window/%1.png").arg(size), "PNG"))
            icon.addPixmap(QPixmap::fromImage(std::move(picture)));
    }
    return icon;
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
