// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsChoice.h"
#include "store/Money.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The item count and the exact totals of the four values of some items, with what follows from
// them: the gain (current value less purchase price) and the insured share of the current value.
struct StatisticsTotals
{
    qint64 count = 0;
    Money retail;
    Money purchase;
    Money current;
    Money insured;

    // The total a value measure adds up; Count gives the count as a whole amount.
    Money amount(StatisticsChoice::Measure measure) const;
    // The measure as a number to draw: the count, or the amount in currency units.
    double chartValue(StatisticsChoice::Measure measure) const;

    Money gain() const { return current - purchase; }
    // Hundredths of a percent, rounded half away from zero; nothing when the base is 0.
    std::optional<qint64> gainPercent() const { return percentOf(gain(), purchase); }
    std::optional<qint64> insuredShare() const { return percentOf(insured, current); }
    static std::optional<qint64> percentOf(Money part, Money whole);

    StatisticsTotals &operator+=(const StatisticsTotals &other);
    bool operator==(const StatisticsTotals &) const = default;
};

// The texts of the figures, the same in the window, on paper and on the command line.
namespace StatisticsText {

// "(none)": the group of the items that leave the field empty.
inline QString none()
{
    return QStringLiteral("(none)");
}
// "All collections": the choice of every collection at once.
inline QString allCollections()
{
    return QStringLiteral("All collections");
}
// "Other": the groups a chart leaves out, drawn as one.
inline QString other()
{
    return QStringLiteral("Other");
}
// An amount in the user's currency, every stored decimal shown ("$1,234.5678").
QString money(Money amount, const QLocale &locale = Money::currencyLocale());
// A count with the locale's thousands separators.
QString count(qint64 count, const QLocale &locale = Money::currencyLocale());
// The measure of the totals as shown: a count, or an amount in the currency.
QString measure(const StatisticsTotals &totals, StatisticsChoice::Measure measure,
                const QLocale &locale = Money::currencyLocale());
// Hundredths of a percent as a plain decimal ("12.34", "-0.05"); empty for nothing.
QString plainPercent(std::optional<qint64> hundredths);
// The same for a window: "12.34%" in the locale's digits, "–" for nothing.
QString percent(std::optional<qint64> hundredths, const QLocale &locale = Money::currencyLocale());

struct Figure
{
    QString name;
    QString value;
};
// The summary as the window, the paper and the command line's table show it: "Items", the four
// totals under the collection's labels, "Gain", "Gain in percent", "Insured share".
QList<Figure> figures(const StatisticsTotals &totals, const QStringList &fieldLabels,
                      const QLocale &locale = Money::currencyLocale());

} // namespace StatisticsText
