// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The program's picture for the splash window and the about box: 249 by 200 pixels on the screen,
// drawn with as many device pixels as a screen of the given pixel ratio shows, so it stays sharp.
QPixmap DrawSplashPicture(qreal devicePixelRatio = 1.0);
