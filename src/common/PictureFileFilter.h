// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The filter of the picture file dialogs (background picture, item pictures), in the
// "Description|patterns|..." form of FileDialogs.h. It offers only kinds of picture that the
// program can read here: JPEG, and whatever Qt's installed image readers decode.
QString PictureFileFilter();

// Whether pictures in files with this suffix ("png", "JPG") can be read.
bool CanReadPictureSuffix(const QString &suffix);
