// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/expression/ReportExpressionNode.h"

#include <QString>
#include <memory>

// Reads the text of a report expression into its tree: a tokenizer and a recursive-descent parser
// with a bound on the length of the text and on how deeply its parts nest.
namespace ReportExpressionParser {

constexpr int MaxLength = 10000; // characters
constexpr int MaxDepth = 100;    // parentheses, function calls, minus signs and Nots inside one another

// The tree; throws ReportExpressionError with the 1-based position of the fault.
std::unique_ptr<const ReportExpression::Node> parse(const QString &source);

} // namespace ReportExpressionParser
