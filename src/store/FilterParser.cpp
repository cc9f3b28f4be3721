// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FilterParser.h"

#include "store/Money.h"

namespace {

// A Filter has four kinds of token: column names and the words and, like, TRUE and FALSE (all
// Identifier), '=', quoted values and numbers; End and Invalid stop the parse.
enum class TokenKind { Identifier, Equals, Quoted, Number, End, Invalid };

// A default Token reads as End. Its position is where it starts after any blanks, or the text's
// length at the end.
struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    int position = 0;
};

// Reads one token per next() call and keeps only a reference to the text, so the text must outlive
// the Lexer, as translate's filter argument does.
class Lexer
{
public:
    explicit Lexer(const QString &text)
        : m_text(text)
    {
    }

    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        Token t;
        t.position = m_pos;
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text[m_pos];
        if (c == u'=') {
            ++m_pos;
            t.kind = TokenKind::Equals;
            t.text = QStringLiteral("=");
            return t;
        }
        // Inside quotes a doubled quote gives one quote and does not close the value: 'O''Brien'
        // yields O'Brien.
        if (c == u'\'') {
            ++m_pos;
            QString value;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == u'\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                        value.append(u'\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    t.kind = TokenKind::Quoted;
                    t.text = value;
                    return t;
                }
                value.append(m_text[m_pos++]);
            }
            // The text ended before a closing quote.
            t.kind = TokenKind::Invalid;
            t.text = QStringLiteral("a quoted value that is not closed");
            return t;
        }
        // A sign or point starts a number only when a character follows it, and the run then takes
        // only digits and points. So "1.2.3" is a Number that later parsing rejects, and "+x" is
        // Invalid.
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && m_pos + 1 < m_text.size())) {
            int end = m_pos + 1;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
                ++end;
            // A number runs up to a blank or the end: "12abc" is no number.
            if (end < m_text.size() && !m_text[end].isSpace()) {
                t.kind = TokenKind::Invalid;
                t.text = QStringLiteral("'%1'").arg(word(m_pos));
                return t;
            }
            t.kind = TokenKind::Number;
            t.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return t;
        }
        // Letters, digits and underscores after a first letter or underscore. The keywords and,
        // like, TRUE and FALSE come out as identifiers too.
        if (c.isLetter() || c == u'_') {
            int end = m_pos + 1;
            while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
                ++end;
            t.kind = TokenKind::Identifier;
            t.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return t;
        }
        // The message names the whole blank-delimited word, e.g. '#abc', not only its first
        // character.
        t.kind = TokenKind::Invalid;
        t.text = QStringLiteral("'%1'").arg(word(m_pos));
        return t;
    }

private:
    // The run from `from` up to the next blank or the end, for error messages.
    QString word(int from) const
    {
        int end = from;
        while (end < m_text.size() && !m_text[end].isSpace())
            ++end;
        return m_text.mid(from, end - from);
    }

    const QString &m_text;
    int m_pos = 0;
};

// Quotes a token for an error message. An Invalid token's text is already the message part.
QString describe(const Token &t)
{
    switch (t.kind) {
    case TokenKind::End:
        return QStringLiteral("the end of the filter");
    case TokenKind::Quoted:
        return QStringLiteral("'%1'").arg(t.text);
    case TokenKind::Invalid:
        return t.text;
    default:
        return QStringLiteral("'%1'").arg(t.text);
    }
}

} // namespace

// Repeats "Column op value" joined by "and". Each value becomes a bound '?' in the same order as
// the clauses, and the first wrong token ends the parse with no result.
std::optional<SqlCondition> FilterParser::translate(const QString &filter, const TableDef &table, QString *error)
{
    // Writes the message only when the caller asked for one; the result is always empty.
    auto fail = [&](const QString &what) -> std::optional<SqlCondition> {
        if (error)
            *error = QStringLiteral("The filter cannot be used: %1.\nFilter: %2").arg(what, filter);
        return std::nullopt;
    };

    Lexer lexer(filter);
    SqlCondition result;
    QStringList clauses;
    Token t = lexer.next();
    if (t.kind == TokenKind::End)
        return fail(QStringLiteral("it is empty"));

    while (true) {
        if (t.kind != TokenKind::Identifier)
            return fail(QStringLiteral("a column name was expected at %1").arg(describe(t)));
        const ColumnDef *column = table.column(t.text);
        if (!column)
            return fail(QStringLiteral("%1 has no column %2").arg(table.fileName, t.text));
        const QString col = Schema::quoted(column->name);
        // The collation is added only to the text '=' and prefix clauses below. It is not used for
        // like, numbers, money or logical values.
        const QString collate = table.caseInsensitiveFilter ? QStringLiteral(" COLLATE NOCASE") : QString();

        t = lexer.next();
        // "like" is recognised only as an identifier right after the column; any other token there
        // must be '='.
        const bool like =
            t.kind == TokenKind::Identifier && t.text.compare(QStringLiteral("like"), Qt::CaseInsensitive) == 0;
        if (like && column->kind != ColumnKind::Text)
            return fail(QStringLiteral("%1 is no text field and cannot be matched with like").arg(column->name));
        if (!like && t.kind != TokenKind::Equals)
            return fail(QStringLiteral("'=' was expected after %1, not %2").arg(column->name, describe(t)));

        const Token value = lexer.next();
        const bool isTrueFalse = value.kind == TokenKind::Identifier &&
                                 (value.text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ||
                                  value.text.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0);
        switch (column->kind) {
        // An unset logical value counts as false through COALESCE. Besides TRUE and FALSE, the
        // numbers 0 and 1 are accepted.
        case ColumnKind::Logical: {
            bool truth = false;
            if (isTrueFalse)
                truth = value.text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
            else if (value.kind == TokenKind::Number && (value.text == u"0" || value.text == u"1"))
                truth = value.text == u"1";
            else
                return fail(QStringLiteral("%1 is a yes/no field and takes TRUE or FALSE, not %2")
                                .arg(column->name, describe(value)));
            clauses.append(QStringLiteral("COALESCE(%1, 0) = ?").arg(col));
            result.values.append(truth ? 1 : 0);
            break;
        }
        // The amount is bound in ten-thousandths: 12.5 binds 125000. An unset money value compares
        // as 0.
        case ColumnKind::Money: {
            if (value.kind != TokenKind::Number && value.kind != TokenKind::Quoted)
                return fail(QStringLiteral("%1 is a money field and takes a number, not %2")
                                .arg(column->name, describe(value)));
            const std::optional<Money> amount = Money::fromText(value.text);
            if (!amount)
                return fail(QStringLiteral("%1 is not a number").arg(describe(value)));
            clauses.append(QStringLiteral("COALESCE(%1, 0) = ?").arg(col));
            result.values.append(amount->units());
            break;
        }
        // Quoted numbers are allowed and trimmed, so ' 12 ' binds 12. "12.5" fails toLongLong and
        // is rejected. No COALESCE is used here, so an unset value matches nothing.
        case ColumnKind::Integer:
        case ColumnKind::AutoInc: {
            bool ok = false;
            const qlonglong number = value.text.trimmed().toLongLong(&ok);
            if ((value.kind != TokenKind::Number && value.kind != TokenKind::Quoted) || !ok)
                return fail(QStringLiteral("%1 takes a whole number, not %2").arg(column->name, describe(value)));
            clauses.append(QStringLiteral("%1 = ?").arg(col));
            result.values.append(number);
            break;
        }
        // Text columns and any other kind not listed above.
        default: {
            if (like) {
                if (value.kind != TokenKind::Quoted)
                    return fail(QStringLiteral("a quoted pattern was expected after %1 like, not %2")
                                    .arg(column->name, describe(value)));
                // Only the percent sign stands for any run of characters; everything else is itself.
                QString pattern = value.text;
                // Backslashes are escaped first, so the backslashes added before underscores are
                // not doubled again. Example: '%a_b' binds '%a\_b', and only the percent sign
                // stays a wildcard.
                pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'_', QStringLiteral("\\_"));
                clauses.append(QStringLiteral("COALESCE(%1, '') LIKE ? ESCAPE '\\'").arg(col));
                result.values.append(pattern);
                break;
            }
            if (value.kind != TokenKind::Quoted && value.kind != TokenKind::Number)
                return fail(
                    QStringLiteral("a value was expected after %1 =, not %2").arg(column->name, describe(value)));
            QString text = value.text;
            // A prefix match: 'Ab*' binds 2 and "Ab". A bare '*' binds 0 and "", which matches
            // every row. Only a quoted value can end in an asterisk.
            if (value.kind == TokenKind::Quoted && text.endsWith(u'*')) {
                text.chop(1);
                clauses.append(QStringLiteral("substr(COALESCE(%1, ''), 1, ?) = ?%2").arg(col, collate));
                // Counting code points makes a character outside the BMP count once, as SQLite's
                // substr counts text characters.
                result.values.append(int(text.toUcs4().size())); // substr counts characters
                result.values.append(text);
            } else if (text.isEmpty()) {
                clauses.append(QStringLiteral("COALESCE(%1, '') = ''").arg(col));
            } else {
                clauses.append(QStringLiteral("%1 = ?%2").arg(col, collate));
                result.values.append(text);
            }
        }
        }

        // After each comparison only the end or "and" may follow; the loop then expects the next
        // column name.
        t = lexer.next();
        if (t.kind == TokenKind::End)
            break;
        if (t.kind != TokenKind::Identifier || t.text.compare(QStringLiteral("and"), Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("'and' was expected at %1").arg(describe(t)));
        t = lexer.next();
    }
    // The parentheses keep the joined clauses together when the caller combines them with other
    // conditions.
    result.sql = u'(' + clauses.join(QStringLiteral(" AND ")) + u')';
    return result;
}

// Example: O'Brien becomes 'O''Brien', which the Lexer reads back as O'Brien.
QString FilterParser::quoted(const QString &value)
{
    QString inner = value;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}
