// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CuriodexApplication.h"

#include "Version.h"
#include "app/KeptPictures.h"
#include "common/PictureHelpers.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ProgramStyle.h"

#include <QPixmap>
#include <utility>

CuriodexApplication::CuriodexApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Named first: the names place the program's settings, data and cache folders.
    setOrganizationName(QStringLiteral("Vendrolith"));
    setApplicationName(QStringLiteral("Curiodex"));
    setApplicationVersion(QStringLiteral(CURIODEX_VERSION));
    setWindowIcon(programIcon());
    setDesktopFileName(QStringLiteral("curiodex"));
    setStyle(new ProgramStyle);
}

QIcon CuriodexApplication::programIcon()
{
    // Pictures drawn from the SVG icon when the program was built, in the sizes a window manager
    // is given; kept as pixels after the first start, so that no PNG is decoded at start-up.
    QIcon icon;
    for (int size : {16, 32, 64, 128}) {
        QImage picture = KeptPictures::get(QStringLiteral("icon-%1").arg(size), QSize(size, size), [size] {
            return ReadProgramPng(QStringLiteral(":/icons/window/%1.png").arg(size), QSize(size, size));
        });
        if (!picture.isNull())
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
