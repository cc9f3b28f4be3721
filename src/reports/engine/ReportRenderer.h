// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"

class QPainter;

// Draws laid-out pages onto any paint device: a PDF writer, a printer or a picture of the screen.
namespace ReportRenderer {

// Draws the page with its top left at the painter's origin, at the device's resolution
// (`dpiX` and `dpiY` pixels per inch; fonts follow the device's own resolution). Texts that show
// the number of pages show `pageCount` ("?" while it is not known, below 1).
void drawPage(QPainter &painter, const LaidOutPage &page, qreal dpiX, qreal dpiY, int pageCount = 0);

} // namespace ReportRenderer
