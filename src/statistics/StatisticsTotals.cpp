// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsTotals.h"

#include "store/Money.h"

using StatisticsChoice::Measure;

Money StatisticsTotals::amount(Measure measure) const
{
    switch (measure) {
    case Measure::Count:
        // Count turned into a whole amount, so that every measure can give a Money.
        return Money::fromWhole(count);
    case Measure::Retail:
        return retail;
    case Measure::Purchase:
        return purchase;
    case Measure::Current:
        return current;
    case Measure::Insured:
        return insured;
    }
    // Reached only for a value outside the enum.
    return Money();
}

double StatisticsTotals::chartValue(Measure measure) const
{
    if (measure == Measure::Count)
        return double(count);
    // Units are divided by Money::Scale to give currency units; a double may lose precision on
    // very large totals.
    return double(amount(measure).units()) / double(Money::Scale);
}

std::optional<qint64> StatisticsTotals::percentOf(Money part, Money whole)
{
    // A base of zero gives nothing rather than dividing by zero.
    if (whole.isZero())
        return std::nullopt;
    // 128 bits: the part times 10,000 may pass the range of 64.
    const __int128 numerator = __int128(part.units()) * 10000;
    const __int128 denominator = whole.units();
    // The division truncates toward zero, then a remainder of at least half the divisor moves the
    // result one step away from zero. For example, a part of 1 and a whole of 16000 units give 0
    // with a remainder of 10000; twice that is 20000 ≥ 16000, so the result is 1. With a part of
    // -1, the result is -1.
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice >= (denominator < 0 ? -denominator : denominator))
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    // Narrowed back to 64 bits for the caller.
    return qint64(quotient);
}

StatisticsTotals &StatisticsTotals::operator+=(const StatisticsTotals &other)
{
    count += other.count;
    retail += other.retail;
    purchase += other.purchase;
    current += other.current;
    insured += other.insured;
    return *this;
}

namespace StatisticsText {

QString money(Money amount, const QLocale &locale)
{
    return amount.toCurrencyString(locale);
}

QString count(qint64 count, const QLocale &locale)
{
    return locale.toString(count);
}

QString measure(const StatisticsTotals &totals, Measure measure, const QLocale &locale)
{
    if (measure == Measure::Count)
        return count(totals.count, locale);
    return money(totals.amount(measure), locale);
}

QString plainPercent(std::optional<qint64> hundredths)
{
    if (!hundredths)
        return QString();
    // The sign is written separately so that -5 gives "-0.05"; 1234 gives "12.34".
    const qint64 magnitude = *hundredths < 0 ? -*hundredths : *hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(*hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString percent(std::optional<qint64> hundredths, const QLocale &locale)
{
    if (!hundredths)
        return QStringLiteral("\u2013");
    // Two decimals in the locale's digits, so 1234 gives "12.34%".
    return locale.toString(double(*hundredths) / 100.0, 'f', 2) + u'%';
}

QList<Figure> figures(const StatisticsTotals &totals, const QStringList &fieldLabels, const QLocale &locale)
{
    QList<Figure> list{{QStringLiteral("Items"), count(totals.count, locale)}};
    // The same order of totals as the table's columns and the CSV.
    for (Measure m : {Measure::Retail, Measure::Purchase, Measure::Current, Measure::Insured})
        list.append({StatisticsChoice::labelOf(m, fieldLabels), money(totals.amount(m), locale)});
    list.append({QStringLiteral("Gain"), money(totals.gain(), locale)});
    list.append({QStringLiteral("Gain in percent"), percent(totals.gainPercent(), locale)});
    list.append({QStringLiteral("Insured share"), percent(totals.insuredShare(), locale)});
    return list;
}

} // namespace StatisticsText
