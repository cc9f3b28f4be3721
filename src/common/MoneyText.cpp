#include "common/MoneyText.h"

#include "store/MoneyParser.h"

namespace MoneyText {
namespace {

// The digits 0 to 9 of a plain number in the locale's own digits.
QString localDigits(const QString &digits, const QLocale &locale)
{
    QString result;
    for (const QChar c : digits)
        result += locale.toString(c.digitValue());
    return result;
}

} // namespace

QString format(Money amount, const QLocale &locale)
{
    const qint64 units = amount.units();
    const qint64 magnitude = units < 0 ? -units : units;
    QString fraction = QString::number(magnitude % Money::Scale).rightJustified(4, u'0');
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString number =
        locale.toString(magnitude / Money::Scale) + locale.decimalPoint() + localDigits(fraction, locale);

    // The locale's currency pattern ("$1", "-$1", "1 €", "($1)") with the number in place of the 1.
    QString pattern = locale.toCurrencyString(qlonglong(units < 0 ? -1 : 1), locale.currencySymbol());
    const QString one = locale.toString(1);
    const int at = int(pattern.indexOf(one));
    if (at < 0)
        return (units < 0 ? locale.negativeSign() : QString()) + number;
    return pattern.replace(at, one.size(), number);
}

Validity validate(const QString &text, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return Validity::Acceptable;
    const MoneyParser::Result read = MoneyParser(locale).read(text);
    switch (read.status) {
    case MoneyParser::Status::Empty:
    case MoneyParser::Status::Unfinished:
        return Validity::Intermediate;
    case MoneyParser::Status::Amount:
        if (read.decimals <= 4 && read.wholeDigits <= MaxWholeDigits)
            return Validity::Acceptable;
        return Validity::Invalid;
    case MoneyParser::Status::Invalid:
    case MoneyParser::Status::TooLarge:
        break;
    }
    return Validity::Invalid;
}

std::optional<Money> parse(const QString &text, const QLocale &locale)
{
    if (validate(text, locale) == Validity::Invalid)
        return std::nullopt;
    const MoneyParser::Result read = MoneyParser(locale).read(text);
    return read.status == MoneyParser::Status::Empty ? Money() : read.amount;
}

} // namespace MoneyText
