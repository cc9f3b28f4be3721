// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundPicture.h"

#include "common/PictureHelpers.h"

#include <QFileInfo>

QImage BackgroundPicture::load(const QString &path)
{
    // An empty path, or one that is not a regular file (a folder, a missing file), gives a null
    // image before any decoding is tried.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const PictureResult result = LoadPictureBitmap(path);
    return result.ok() ? result.image : QImage();
}
