// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/expression/ReportExpression.h"
#include "reports/expression/ReportExpressionFunctions.h"
#include "reports/expression/ReportExpressionOperators.h"
#include "reports/expression/ReportExpressionValue.h"

#include <memory>
#include <vector>

// One part of a parsed expression. Operators of one precedence level in a row form one chain node
// evaluated in a loop, so a long sum does not make the tree deep.
struct ReportExpression::Node
{
    enum class Kind { Constant, Reference, Negate, Not, Chain, Call };

    Kind kind = Kind::Constant;
    int position = 0;               // 1-based, in the source
    ReportExpressionValue constant; // of a Constant
    QString name;                   // of a Reference: the field or variable as written
    ReportExpressionFunctions::Id function = ReportExpressionFunctions::Id::If; // of a Call
    // The operand of Negate and Not, the operands of a Chain, the arguments of a Call.
    std::vector<std::unique_ptr<const Node>> operands;
    // Of a Chain: operators[i] stands between operands[i] and operands[i + 1].
    std::vector<ReportExpressionOperator> operators;
};
