// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The program's picture for the splash window and the about box: 249 by 200 pixels on the screen,
// drawn with as many device pixels as a screen of the given pixel ratio shows, so it stays sharp.
QPixmap DrawSplashPicture(qreal devicePixelRatio = 1.0);

// The same picture for the splash window at start-up, kept by the first start of this build (see
// KeptPictures): drawing its lettering loads three faces of two fonts before the program has shown
// anything.
QPixmap SplashPicture(qreal devicePixelRatio = 1.0);
