// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/expression/ReportExpressionOperators.h"

#include <QString>
#include <QStringView>
#include <vector>

struct ReportExpressionToken
{
    enum Type { Number, Text, Name, Open, Close, Comma, Operator, End };

    Type type = End;
    int start = 0;  // 0-based, in the source
    int length = 0; // in the source
    // A number's digits, a text without its quotes, a name without its brackets.
    QString value;
    bool bracketed = false; // a name written in square brackets
    ReportExpressionOperator op = ReportExpressionOperator::Add;

    // And, Or, Not, True and False are words of the language unless written in brackets.
    bool isKeyword(QStringView word) const
    {
        return type == Name && !bracketed && value.compare(word, Qt::CaseInsensitive) == 0;
    }
};

namespace ReportExpressionTokenizer {

// The tokens of the text, ending with one End token; throws ReportExpressionError with the
// 1-based position of a character that cannot start a token or of a text or name left open.
std::vector<ReportExpressionToken> tokens(const QString &source);

} // namespace ReportExpressionTokenizer
