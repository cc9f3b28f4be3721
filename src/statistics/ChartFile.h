// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/ChartFigure.h"

#include <QImage>
#include <QString>
#include <optional>

class QIODevice;

// A chart written as a picture: PNG, SVG or PDF, chosen by the file's suffix.
namespace ChartFile {

enum class Format { Png, Svg, Pdf };

// The format of a file name's suffix (any letter case); nothing for another suffix.
std::optional<Format> formatOf(const QString &path);
// The save dialog's filter of the three formats, PNG first.
QString fileFilter();

// The figure drawn on an image of its size times the scale (2 for paper).
QImage image(const ChartFigure &figure, int scale = 1);
// Writes the figure to the device; false, with the reason, when the device fails.
bool write(const ChartFigure &figure, Format format, QIODevice *device, QString *error);
// Writes the file whole or leaves it as it was; refuses the program's own files. False with the
// message for the user.
bool save(const ChartFigure &figure, const QString &path, const QString &databasePath, QString *error);

} // namespace ChartFile
