// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"
#include "store/Money.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// Writes the values a report shows by an element's display format.
namespace ReportValueFormat {

// The value by the format. As it comes: texts as they are, amounts in the currency format,
// numbers with the locale's decimal point, True and False, dates in the short form. A value that
// does not read as what the format asks for is written as it comes.
QString text(const QVariant &value, const ReportDisplayFormat &format, const QLocale &locale);

} // namespace ReportValueFormat
