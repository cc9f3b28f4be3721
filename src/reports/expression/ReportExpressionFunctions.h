// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

struct ReportExpressionValue;

// The functions of report expressions.
namespace ReportExpressionFunctions {

enum class Id {
    If,
    Upper,
    Lower,
    Trim,
    Left,
    Right,
    Mid,
    Len,
    Text,
    Number,
    Round,
    Abs,
    Min,
    Max,
    Int,
    Today,
    Now,
    Date,
    Year,
    Month,
    Day,
    FormatDate
};

struct Signature
{
    Id id;
    const char *name;
    int fewest; // arguments
    int most;   // -1: any number
};

// The function of this name (letter case ignored), or null.
const Signature *find(QStringView name);
// "If takes 3 arguments", "Mid takes 2 or 3 arguments", ...
QString arityText(const Signature &signature);

// The function's value for arguments already evaluated (all but If, which the evaluator does
// itself). Throws ReportExpressionError.
ReportExpressionValue apply(Id id, const std::vector<ReportExpressionValue> &arguments);

} // namespace ReportExpressionFunctions
