// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MoneyParser.h"

#include <limits>

namespace {

constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max() / 10 - 10;

// The value of a decimal digit in any script, or -1.
int digitOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return c.isDigit() ? c.digitValue() : -1;
}

bool isSeparator(QChar c, const QString &group, QChar localeDecimal)
{
    return c == u',' || c == u'.' || c == localeDecimal || group.contains(c);
}

} // namespace

// The decimal separator is the first unit of the locale's decimal text, or the point when that
// text is empty. An empty symbol or ISO code gets a null start character.
MoneyParser::MoneyParser(const QLocale &locale)
    : m_decorated(true)
    , m_group(locale.groupSeparator())
    , m_minus(locale.negativeSign())
    , m_symbol(locale.currencySymbol(QLocale::CurrencySymbol))
    , m_isoCode(locale.currencySymbol(QLocale::CurrencyIsoCode))
{
    const QString decimal = locale.decimalPoint();
    m_decimal = decimal.isEmpty() ? QChar(u'.') : decimal.front();
    m_symbolStart = m_symbol.isEmpty() ? QChar() : m_symbol.front();
    m_isoCodeStart = m_isoCode.isEmpty() ? QChar() : m_isoCode.front();
}

MoneyParser::MoneyParser(bool decorated)
    : m_decorated(decorated)
{
}

// Built once on first use as a function-local static. It reads only the store's own form: no
// symbols, no locale separators, and no blanks inside.
const MoneyParser &MoneyParser::plain()
{
    static const MoneyParser parser(false);
    return parser;
}

// Cheap rejection first: only a character equal to the start of one of the symbols goes on to a
// full comparison. A null character in the text never matches an empty symbol because of the
// isNull test. The currency symbol is tried before the ISO code, and the length of the first match
// is returned.
qsizetype MoneyParser::symbolAt(QStringView text, qsizetype at) const
{
    const QChar c = text.at(at);
    if (c.isNull() || (c != m_symbolStart && c != m_isoCodeStart))
        return 0;
    for (const QString *symbol : {&m_symbol, &m_isoCode}) {
        if (!symbol->isEmpty() && symbol->front() == c && text.sliced(at).startsWith(*symbol))
            return symbol->size();
    }
    return 0;
}

bool MoneyParser::isMinus(QChar c) const
{
    // Characters of the locale's negative-sign text that are format marks or blanks are not
    // counted as a sign, so they fall through to the skipped characters in read().
    return c == u'-' || c == QChar(0x2212) ||
           (m_minus.contains(c) && c.category() != QChar::Other_Format && !c.isSpace());
}

MoneyParser::Result MoneyParser::read(QStringView text) const
{
    Result result;
    text = text.trimmed();

    // The decimal separator: the point, or the locale's own when it comes after every point (or
    // when points stand between groups of a number written the locale's way, "1.234.567").
    QChar decimal = u'.';
    // Symbols are skipped in this scan so a point inside one, such as "kr.", does not count. For
    // example, in a locale using a comma, "1.234,50" has its last point at 1 and its comma at 5,
    // so the comma is the decimal. "1234.50" has no comma, so the point stays the decimal.
    if (m_decorated && m_decimal != u'.') {
        qsizetype lastPoint = -1;
        qsizetype lastLocale = -1;
        int points = 0;
        for (qsizetype i = 0; i < text.size();) {
            if (const qsizetype symbol = symbolAt(text, i)) {
                i += symbol;
                continue;
            }
            if (text.at(i) == u'.') {
                lastPoint = i;
                ++points;
            } else if (text.at(i) == m_decimal) {
                lastLocale = i;
            }
            ++i;
        }
        if (lastLocale > lastPoint || (points > 1 && m_group.contains(u'.')))
            decimal = m_decimal;
    }

    bool invalid = false;
    bool tooLarge = false;
    bool negative = false;
    int signs = 0;
    bool point = false;
    bool open = false;
    bool close = false;
    bool roundUp = false;
    qint64 units = 0;
    for (qsizetype i = 0; i < text.size() && !invalid;) {
        const QChar c = text.at(i);
        if (m_decorated) {
            if (const qsizetype symbol = symbolAt(text, i)) {
                i += symbol;
                continue;
            }
        }
        // The index moves past the character before it is classified. A sign seen at index 0
        // therefore leaves i at 1, which is the only place the plain reader accepts one.
        ++i;
        if (const int digit = digitOf(c); digit >= 0) {
            // A digit after the closing parenthesis makes the text no amount.
            invalid = close;
            if (!point) {
                ++result.wholeDigits;
                // Every whole digit is counted, even once the value is too large, so wholeDigits
                // always reports the full length of the text.
                if (tooLarge || units > MaxUnits / 10 || (units = units * 10 + digit * Money::Scale) > MaxUnits)
                    tooLarge = true;
            } else if (result.decimals < 4) {
                static constexpr qint64 Place[4] = {1000, 100, 10, 1};
                // Each decimal adds its place value, so ".25" adds 2×1000 + 5×100 = 2500 units.
                units += digit * Place[result.decimals++];
            } else {
                // Decimals past the fourth are counted but dropped. Only the fifth decides
                // rounding: "0.12345" gives 1234 units, then 1235.
                if (result.decimals++ == 4)
                    roundUp = digit >= 5; // half away from zero: only the fifth decimal decides
            }
        } else if (c == decimal) {
            invalid = point;
            point = true;
        } else if (c == u'+' || isMinus(c)) {
            negative = negative || c != u'+';
            ++signs;
            invalid = !m_decorated && i != 1;
        } else if (!m_decorated) {
            invalid = true;
        } else if (c == u'(') {
            // An opening parenthesis is accepted only once, and only before any digit.
            invalid = open || result.wholeDigits + result.decimals > 0;
            open = true;
        } else if (c == u')') {
            invalid = close || !open;
            close = true;
        } else if (c.isSpace() || isSeparator(c, m_group, m_decimal) || c.category() == QChar::Symbol_Currency ||
                   c.category() == QChar::Other_Format) {
            // Group and decimal-like separators are skipped wherever they stand, so "1,2,3" reads
            // as 123.
            continue;
        } else {
            invalid = true;
        }
    }

    // A sign together with parentheses, or two signs, is no amount, even if digits were read.
    if (invalid || signs > 1 || (signs > 0 && open)) {
        result.status = Status::Invalid;
    } else if (result.wholeDigits + result.decimals == 0) {
        result.status = Status::Empty;
    } else if (tooLarge) {
        result.status = Status::TooLarge;
    } else {
        // The round-up is applied to the magnitude before the sign, which makes the rounding half
        // away from zero for negatives too.
        if (roundUp)
            ++units;
        // An open parenthesis without its close still yields a negative amount, marked Unfinished.
        result.status = open == close ? Status::Amount : Status::Unfinished;
        result.amount = Money::fromUnits(negative || open ? -units : units);
    }
    return result;
}

std::optional<Money> MoneyParser::amount(QStringView text) const
{
    const Result result = read(text);
    if (!result.isAmount())
        return std::nullopt;
    return result.amount;
}
