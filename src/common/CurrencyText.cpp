/*
 * Writes money amounts as currency text for a locale, building the text by hand from parts learned
 * once from the locale's own currency strings: the text before and after the number for positive
 * and negative amounts, the group separator and the decimal mark. The constructor runs learn(),
 * which splits a sample amount's text into these parts and then checks the hand-built text against
 * Money::toCurrencyString and MoneyParser on a set of probe amounts; the object counts as usable
 * only when every probe matches. fits() says which amounts text() is meant for: whole cents, under
 * Limit in size.
 */
#include "common/CurrencyText.h"

#include "store/MoneyParser.h"

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Splits a currency text around its number (first digit to last digit).
bool splitAround(const QString &text, QString *prefix, QString *number, QString *suffix)
{
    // The positions of the first and last digit; both stay -1 when the text has none.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A text without digits cannot be split, and learn() then fails.
    if (first < 0)
        return false;
    *prefix = text.left(first);
    *number = text.mid(first, last - first + 1);
    *suffix = text.mid(last + 1);
    return true;
}

} // namespace

CurrencyText::CurrencyText(const QLocale &locale)
    : m_locale(locale)
{
    m_usable = learn();
}

bool CurrencyText::fits(Money amount)
{
    const qint64 units = amount.units();
    return units % 100 == 0 && units < Limit && units > -Limit;
}

bool CurrencyText::learn()
{
    // 1234567.89 shows every part: "$1,234,567.89" gives "$", "1", ",", "234", ",", "567", ".", "89", "".
    const Money sample = Money::fromUnits(Q_INT64_C(12345678900));
    QString number;
    QString negativeNumber;
    // The negative text must hold the same number as the positive one, so that only the text
    // around it differs, as in "-$1,234,567.89" or "($1,234,567.89)".
    if (!splitAround(sample.toCurrencyString(m_locale), &m_positive.prefix, &number, &m_positive.suffix) ||
        !splitAround((-sample).toCurrencyString(m_locale), &m_negative.prefix, &negativeNumber, &m_negative.suffix) ||
        number != negativeNumber)
        return false;
    // For "1,234,567.89" the '2' is at 2, the '5' at 6 and the '8' at 10, so the group separator
    // is mid(1, 1) = "," and the decimal mark is mid(9, 1) = ".". A locale without grouping gives
    // "1234567.89" and an empty separator.
    const qsizetype firstGroup = number.indexOf(u'2');
    const qsizetype secondGroup = number.indexOf(u'5');
    const qsizetype fraction = number.indexOf(u'8');
    if (!number.startsWith(u'1') || firstGroup < 0 || secondGroup < 0 || fraction < 0)
        return false;
    m_group = number.mid(1, firstGroup - 1);
    m_decimal = number.mid(secondGroup + 3, fraction - secondGroup - 3);
    // A missing decimal mark, or a separator beginning with a digit, means the number is not laid
    // out as assumed.
    if (m_decimal.isEmpty() || isDigit(m_decimal.front()) || (!m_group.isEmpty() && isDigit(m_group.front())))
        return false;
    m_usable = true;

    // Cents values around zero, single digits and the edges of digit groups, such as 99999 and
    // 100000; each is tried as a positive and as a negative amount.
    static constexpr qint64 probes[] = {0,
                                        1,
                                        10,
                                        100,
                                        1234,
                                        12500,
                                        99999,
                                        100000,
                                        123450,
                                        9999999,
                                        10000000,
                                        12345678,
                                        100000000,
                                        1234567891,
                                        99999999999,
                                        123456789012,
                                        Q_INT64_C(99999999999999)};
    const MoneyParser reader(m_locale);
    for (const qint64 cents : probes) {
        for (const qint64 units : {cents * 100, -cents * 100}) {
            const Money amount = Money::fromUnits(units);
            const QString expected = amount.toCurrencyString(m_locale);
            // The built text must equal the locale's own text, and MoneyParser must read that text
            // back to the same amount.
            if (text(amount) != expected || reader.amount(expected) != amount)
                return false;
        }
    }
    return true;
}

QString CurrencyText::text(Money amount) const
{
    const bool negative = amount.isNegative();
    // A unit is a hundredth of a cent: units / 100 gives cents, and cents / 100 the whole part.
    const quint64 cents = quint64(negative ? -amount.units() : amount.units()) / 100;
    char16_t digits[24];
    int count = 0;
    // The count == 0 test writes one "0" for amounts under 1. Digits are stored least significant
    // first; 24 slots exceed the 20 digits of any quint64.
    for (quint64 whole = cents / 100; count == 0 || whole > 0; whole /= 10)
        digits[count++] = char16_t(u'0' + whole % 10);
    const Form &form = negative ? m_negative : m_positive;
    // The exact length: for 1234567.89 with "$", "," and ".", 1 + 7 digits + (7 - 1) / 3 = 2
    // separators + 1 + 2 = 13, the length of "$1,234,567.89".
    QString result(form.prefix.size() + count + (count - 1) / 3 * m_group.size() + m_decimal.size() + 2 +
                       form.suffix.size(),
                   Qt::Uninitialized);
    QChar *out = result.data();
    auto put = [&out](const QString &part) {
        std::copy(part.cbegin(), part.cend(), out);
        out += part.size();
    };
    put(form.prefix);
    for (int i = count - 1; i >= 0; --i) {
        *out++ = QChar(digits[i]);
        // A separator follows a digit with a multiple of three digits to its right: for 7 digits,
        // after i = 6 and i = 3.
        if (i > 0 && i % 3 == 0)
            put(m_group);
    }
    put(m_decimal);
    *out++ = QChar(char16_t(u'0' + cents % 100 / 10));
    *out++ = QChar(char16_t(u'0' + cents % 10));
    put(form.suffix);
    return result;
}
