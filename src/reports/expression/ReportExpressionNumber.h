// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

// A number of a report expression. It is an exact decimal (a 64-bit mantissa with up to 18 decimals)
// while it fits: 0.1 + 0.2 is 0.3, a quotient that does not end keeps 18 significant digits. A number
// whose whole part is beyond 64 bits becomes a double, and so does any result computed with one.
class ReportExpressionNumber
{
public:
    static constexpr int MaxScale = 18;

    ReportExpressionNumber() = default;
    static ReportExpressionNumber fromInteger(qint64 value);
    // mantissa / 10^scale, scale 0 to MaxScale.
    static ReportExpressionNumber fromDecimal(qint64 mantissa, int scale);
    static ReportExpressionNumber fromMoney(Money amount) { return fromDecimal(amount.units(), 4); }
    // An exact decimal for the double's shortest text when it fits, otherwise the double itself.
    static ReportExpressionNumber fromDouble(double value);
    // Digits with at most one point ("12", "1.5", ".5", "5."), nothing else; decimals past the 18th
    // round half away from zero. Nothing when the text is no such number; a number that is too large
    // even for a double is infinite (isFinite() false).
    static std::optional<ReportExpressionNumber> fromText(QStringView text);

    bool isExact() const { return m_exact; }
    bool isFinite() const;
    bool isZero() const;
    bool isNegative() const;
    // The number when it is whole and fits in 64 bits.
    std::optional<qint64> toInteger() const;
    double toDouble() const;

    // Results whose size a double cannot hold are infinite: check isFinite().
    ReportExpressionNumber plus(const ReportExpressionNumber &other) const;
    ReportExpressionNumber minus(const ReportExpressionNumber &other) const;
    ReportExpressionNumber times(const ReportExpressionNumber &other) const;
    // The divisor must not be zero.
    ReportExpressionNumber dividedBy(const ReportExpressionNumber &other) const;
    ReportExpressionNumber negated() const;
    ReportExpressionNumber absolute() const;
    // Half away from zero to `digits` decimals (negative: to tens, hundreds, ...).
    ReportExpressionNumber rounded(int digits) const;
    // The largest whole number not above this one.
    ReportExpressionNumber floored() const;
    // -1, 0 or 1.
    int compare(const ReportExpressionNumber &other) const;

    // The amount, rounded half away from zero to four decimals; nothing when it is too large.
    std::optional<Money> toMoney() const;
    // The amount times this number or divided by it, rounded once, half away from zero, to four
    // decimals; nothing when the result is too large (or the divisor is zero).
    std::optional<Money> multiply(Money amount) const;
    std::optional<Money> divide(Money amount) const;

    // Plain text with the locale's decimal point and minus sign, without group separators.
    QString toString(const QLocale &locale) const;
    // A whole number as a qlonglong, any other as a double.
    QVariant toVariant() const;

private:
    qint64 m_mantissa = 0;
    int m_scale = 0;
    bool m_exact = true;
    double m_double = 0;
};
