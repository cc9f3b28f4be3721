// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Money.h"

#include "store/MoneyParser.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr quint64 Powers[] = {1, 10, 100, 1000, 10000};

// What a locale's currency text is made of, learned once from QLocale: the pattern around the
// number for either sign, the decimal separator, the ten digits and the currency decimals.
struct CurrencyForm
{
    QLocale locale;
    QString positivePrefix;
    QString positiveSuffix;
    QString negativePrefix;
    QString negativeSuffix;
    QString decimalPoint;
    std::array<QString, 10> digits;
    int decimals = 2;
    // The separator between groups of three digits, when the locale groups whole numbers that
    // way (checked against QLocale on a few numbers); otherwise whole numbers go through QLocale.
    QString groupSeparator;
    bool groupsByThree = false;

    explicit CurrencyForm(const QLocale &l)
        : locale(l)
    {
        const QString one = locale.toString(1);
        const auto split = [&one, this](qlonglong sign, QString *prefix, QString *suffix) {
            const QString pattern = locale.toCurrencyString(sign);
            const qsizetype at = pattern.indexOf(one);
            if (at < 0) {
                *prefix = sign < 0 ? locale.negativeSign() : QString();
                return;
            }
            *prefix = pattern.left(at);
            *suffix = pattern.mid(at + one.size());
        };
        split(1, &positivePrefix, &positiveSuffix);
        split(-1, &negativePrefix, &negativeSuffix);
        decimalPoint = locale.decimalPoint();
        for (int d = 0; d < 10; ++d)
            digits[d] = locale.toString(d);
        // Zero in the locale's currency form has one zero digit before the separator and one per decimal.
        const QString zero = locale.toCurrencyString(0.0);
        decimals = std::clamp(int(zero.count(digits[0])) - 1, 0, 4);
        groupSeparator = locale.groupSeparator();
        groupsByThree = true;
        for (const quint64 n : {Q_UINT64_C(0), Q_UINT64_C(7), Q_UINT64_C(1234), Q_UINT64_C(123456),
                                Q_UINT64_C(1234567890), Q_UINT64_C(18446744073709551615)}) {
            if (whole(n) != locale.toString(n)) {
                groupsByThree = false;
                break;
            }
        }
        simple = groupsByThree && decimalPoint.size() == 1 && groupSeparator.size() == 1 &&
                 std::all_of(digits.begin(), digits.end(), [](const QString &d) { return d.size() == 1; });
    }

    // Whether every digit, the decimal point and the group separator are one UTF-16 unit each and
    // whole numbers group by three: then currency texts are put together in a fixed buffer.
    bool simple = false;

    // The whole number in the locale's digits, grouped as the locale groups it.
    QString whole(quint64 n) const
    {
        if (!groupsByThree)
            return locale.toString(n);
        QString text;
        text.reserve(32);
        for (const QChar c : wholeDigits(n)) {
            text += c == u',' ? groupSeparator : digits[size_t(c.unicode() - u'0')];
        }
        return text;
    }

    // The text of `magnitude` units with `places` decimals (already rounded), simple forms only.
    QString simpleText(quint64 magnitude, int places, bool negative, quint64 scale) const
    {
        char16_t buffer[64];
        qsizetype n = 0;
        const QString &prefix = negative ? negativePrefix : positivePrefix;
        const QString &suffix = negative ? negativeSuffix : positiveSuffix;
        if (prefix.size() + suffix.size() > 24)
            return {};
        const auto put = [&](const QString &piece) {
            for (const QChar c : piece)
                buffer[n++] = c.unicode();
        };
        put(prefix);
        for (const QChar c : wholeDigits(magnitude / scale))
            buffer[n++] = c == u',' ? groupSeparator.at(0).unicode() : digits[size_t(c.unicode() - u'0')].at(0).unicode();
        if (places > 0) {
            buffer[n++] = decimalPoint.at(0).unicode();
            const quint64 fraction = magnitude % scale;
            for (int place = 1; place <= places; ++place)
                buffer[n++] = digits[fraction / Powers[4 - place] % 10].at(0).unicode();
        }
        put(suffix);
        return QString(reinterpret_cast<const QChar *>(buffer), n);
    }

private:
    // The number's decimal digits, grouped by three with ',' between groups, in ASCII.
    static QString wholeDigits(quint64 n)
    {
        char decimal[24];
        int count = 0;
        do {
            decimal[count++] = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
        char grouped[32];
        int length = 0;
        for (int i = count - 1; i >= 0; --i) {
            grouped[length++] = decimal[i];
            if (i > 0 && i % 3 == 0)
                grouped[length++] = ',';
        }
        return QString::fromLatin1(grouped, length);
    }
};

const CurrencyForm &formOf(const QLocale &locale)
{
    // Amounts come by the thousand in one locale: the form is learned again only when it changes.
    thread_local std::optional<CurrencyForm> form;
    if (!form || !(form->locale == locale))
        form.emplace(locale);
    return *form;
}

quint64 magnitudeOf(qint64 units)
{
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}

// The size of the amount rounded half away from zero to `places` decimals, in units.
quint64 roundedMagnitude(qint64 units, int places)
{
    const quint64 step = Powers[4 - std::clamp(places, 0, 4)];
    return (magnitudeOf(units) + step / 2) / step * step;
}

} // namespace

std::optional<Money> Money::fromText(const QString &text)
{
    return MoneyParser::plain().amount(text);
}

Money Money::rounded(int decimals) const
{
    const quint64 magnitude = roundedMagnitude(m_units, decimals);
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return *this; // rounding would leave the range; the amount is as close as it can be
    return fromUnits(m_units < 0 ? -qint64(magnitude) : qint64(magnitude));
}

QString Money::toPlainString() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString fraction = QString::number(magnitude % Scale).rightJustified(4, u'0');
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString sign = m_units < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(magnitude / Scale) + u'.' + fraction;
}

int Money::currencyDecimals(const QLocale &locale)
{
    return formOf(locale).decimals;
}

QString Money::toCurrencyString(const QLocale &locale, Decimals decimals) const
{
    const CurrencyForm &form = formOf(locale);
    int places = form.decimals;
    if (decimals == Decimals::Exact) {
        while (places < 4 && magnitudeOf(m_units) % Powers[4 - places] != 0)
            ++places;
    }
    const quint64 magnitude = roundedMagnitude(m_units, places);
    const bool negative = m_units < 0 && magnitude != 0;
    if (form.simple) {
        QString text = form.simpleText(magnitude, places, negative, quint64(Scale));
        if (!text.isEmpty())
            return text;
    }
    QString text = (negative ? form.negativePrefix : form.positivePrefix) + form.whole(magnitude / quint64(Scale));
    if (places > 0) {
        text += form.decimalPoint;
        const quint64 fraction = magnitude % quint64(Scale);
        for (int place = 1; place <= places; ++place)
            text += form.digits[fraction / Powers[4 - place] % 10];
    }
    return text + (negative ? form.negativeSuffix : form.positiveSuffix);
}

QLocale Money::currencyLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
