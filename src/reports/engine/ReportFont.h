// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"

#include <QFont>
#include <QPaintDevice>

// Fonts of report texts. Arial is drawn with Liberation Sans where Arial is missing; the two
// have the same widths, so texts take the same room everywhere.
namespace ReportFont {

QFont font(const ReportTextStyle &style);

// A device of `dpi` pixels per inch that measures text as a printer of that resolution would.
const QPaintDevice &measuringDevice();
constexpr int MeasuringDpi = 1200;

// The height of one line of the style, in inches.
qreal lineHeight(const ReportTextStyle &style);

} // namespace ReportFont
