// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/expression/ReportExpressionValue.h"

enum class ReportExpressionOperator {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Join,
    Add,
    Subtract,
    Multiply,
    Divide
};

// The operators of report expressions on values. Each throws ReportExpressionError for values
// it cannot take ("Cannot add a text and a number").
namespace ReportExpressionOperators {

// Any operator but And and Or, which the evaluator does itself so that they can stop early.
ReportExpressionValue apply(ReportExpressionOperator op, const ReportExpressionValue &left,
                            const ReportExpressionValue &right);
ReportExpressionValue negate(const ReportExpressionValue &value);
// -1, 0 or 1: numbers with amounts, texts without regard to letter case, dates with dates and
// with dates and times, False before True.
int compare(const ReportExpressionValue &left, const ReportExpressionValue &right);

} // namespace ReportExpressionOperators
