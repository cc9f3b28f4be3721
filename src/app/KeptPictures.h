// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// Pictures that every start of one build of the program makes alike (the splash picture, the
// window icon), kept as plain pixels in the user's cache folder: a later start reads them back
// without drawing or decoding anything. A kept file is named after the picture and the build, so
// a picture of another build is never shown; it is only read when it holds exactly the pixels
// asked for, and made anew otherwise.
namespace KeptPictures {

// The picture of that name and size, read back or made by `make` and kept for the next start.
QImage get(const QString &name, QSize pixels, const std::function<QImage()> &make);

// Where the picture of that name is kept; empty when there is no cache folder.
QString path(const QString &name);
// The kept picture, or null when the file is missing, damaged or of another size.
QImage read(const QString &path, QSize pixels);
// Keeps the picture, replacing those of the same name from other builds. A failure only means
// the next start makes it again.
void keep(const QString &path, const QImage &image);

} // namespace KeptPictures
