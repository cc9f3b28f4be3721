// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SysConfig.h"

#include <QDir>
#include <QStandardPaths>

SysConfigRecord SysConfigRec;

QString defaultPicturesDirectory()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when no pictures folder is known. The trailing separator lets
    // callers append a file name directly.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir::toNativeSeparators(folder) + QDir::separator();
}
