// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionTokenizer.h"

namespace {

using Token = ReportExpressionToken;
using Op = ReportExpressionOperator;

// Positions are 0-based while scanning and reported 1-based.
[[noreturn]] void fail(const QString &message, qsizetype at)
{
    throw ReportExpressionError{message + QStringLiteral(" at position %1").arg(at + 1)};
}

bool isDigit(QChar c)
{
    // Only the ASCII digits 0 to 9 start or continue a number, so digits of other scripts can
    // appear only inside names.
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    // Letters and digits of any script and the underscore continue a name; a name must start with
    // a letter or an underscore.
    return c.isLetterOrNumber() || c == u'_';
}

// The operator of one or two characters at `at`, and its length.
std::optional<std::pair<Op, int>> operatorAt(QStringView s, qsizetype at)
{
    const QChar c = s[at];
    // At the end of the text `after` is a null QChar, so a final '<' is read as Less.
    const QChar after = at + 1 < s.size() ? s[at + 1] : QChar();
    switch (c.unicode()) {
    case u'+':
        return std::pair(Op::Add, 1);
    case u'-':
        return std::pair(Op::Subtract, 1);
    case u'*':
        return std::pair(Op::Multiply, 1);
    case u'/':
        return std::pair(Op::Divide, 1);
    case u'&':
        return std::pair(Op::Join, 1);
    case u'=':
        return std::pair(Op::Equal, 1);
    case u'<':
        // The two-character forms are tried first: "<=" is LessOrEqual and "<>" is NotEqual, both
        // of length 2.
        if (after == u'=')
            return std::pair(Op::LessOrEqual, 2);
        if (after == u'>')
            return std::pair(Op::NotEqual, 2);
        return std::pair(Op::Less, 1);
    case u'>':
        if (after == u'=')
            return std::pair(Op::GreaterOrEqual, 2);
        return std::pair(Op::Greater, 1);
    default:
        return std::nullopt;
    }
}

// The text between `open` and the closing `close` at or after `at`; a doubled `close` stands for one.
// Leaves `at` after the closing character.
QString quotedPart(QStringView s, qsizetype &at, QChar close, const QString &unclosed, qsizetype open)
{
    // The error is reported at `open`, so an unclosed text or name is placed where it starts. A
    // doubled closing character is kept once: the text "say ""hi""" yields say "hi".
    QString value;
    for (;;) {
        if (at >= s.size())
            fail(unclosed, open);
        if (s[at] == close) {
            if (at + 1 < s.size() && s[at + 1] == close) {
                value += close;
                at += 2;
                continue;
            }
            ++at;
            return value;
        }
        value += s[at++];
    }
}

} // namespace

std::vector<ReportExpressionToken> ReportExpressionTokenizer::tokens(const QString &source)
{
    const QStringView s(source);
    std::vector<Token> tokens;
    qsizetype at = 0;
    while (at < s.size()) {
        const QChar c = s[at];
        if (c.isSpace()) {
            ++at;
            continue;
        }
        Token t;
        const qsizetype start = at;
        // A dot starts a number only before a digit, so ".5" is a number and a lone "." fails as
        // an unexpected character. Digits and dots are then taken greedily, so "1.2.3" is one
        // token.
        if (isDigit(c) || (c == u'.' && at + 1 < s.size() && isDigit(s[at + 1]))) {
            while (at < s.size() && (isDigit(s[at]) || s[at] == u'.'))
                ++at;
            t.type = Token::Number;
            t.value = s.mid(start, at - start).toString();
        } else if (c == u'"') {
            ++at;
            t.type = Token::Text;
            t.value = quotedPart(s, at, u'"', QStringLiteral("Missing closing '\"' of the text"), start);
        } else if (c == u'[') {
            ++at;
            t.type = Token::Name;
            t.bracketed = true;
            // Brackets let a name hold spaces and other characters; the content is trimmed, so "[
            // Total ]" gives Total and "[  ]" fails.
            t.value = quotedPart(s, at, u']', QStringLiteral("Missing ']' after the name"), start).trimmed();
            if (t.value.isEmpty())
                fail(QStringLiteral("Missing name between '[' and ']'"), start);
        } else if (c.isLetter() || c == u'_') {
            while (at < s.size() && isNameChar(s[at]))
                ++at;
            t.type = Token::Name;
            t.value = s.mid(start, at - start).toString();
        } else if (c == u'(' || c == u')' || c == u',') {
            ++at;
            t.type = c == u'(' ? Token::Open : (c == u')' ? Token::Close : Token::Comma);
        } else if (const auto op = operatorAt(s, at)) {
            at += op->second;
            t.type = Token::Operator;
            t.op = op->first;
        } else {
            fail(QStringLiteral("Unexpected character '%1'").arg(c), start);
        }
        // Start and length cover the token as written, quotes and brackets included.
        t.start = int(start);
        t.length = int(at - start);
        tokens.push_back(std::move(t));
    }
    Token end;
    // The End token sits just past the text, so an error on it reports the length plus one.
    end.start = int(s.size());
    tokens.push_back(end);
    return tokens;
}
