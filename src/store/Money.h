// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// An exact currency amount in ten-thousandths (four fixed decimals), as stored in the item table.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    static constexpr Money fromWhole(qint64 whole) { return fromUnits(whole * Scale); }

    // Reads a plain decimal number (MoneyParser::plain): optional blanks, optional sign, digits
    // with at most one point (".5", "5." and "5" are fine). Digits past the fourth decimal round
    // half away from zero. Empty text, anything else, or an amount too large to hold gives nothing.
    // Money text as users and files write it is read by MoneyParser.
    static std::optional<Money> fromText(const QString &text);

    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounded half away from zero to `decimals` decimals (0 to 4).
    Money rounded(int decimals) const;

    // Plain decimal text with the point: at least two decimals, no more than needed
    // ("12.50", "-0.1234", "1000000.00"). fromText reads it back exactly.
    QString toPlainString() const;

    // How many decimals a currency text shows: the locale's currency decimals (two for the dollar,
    // none for the yen, three for the Bahraini dinar), or, for an entry field that must show the
    // stored amount exactly, as many as the amount needs beyond those (four at most).
    enum class Decimals { Currency, Exact };

    // The amount in the currency format of the locale ("$1,234.50", "($5.25)", "1.234,50 €",
    // "￥1,235"): the locale's whole-number digits and grouping placed into its currency pattern,
    // rounded half away from zero to the decimals asked for. The program's one money formatter:
    // reports, the browse grid, HTML pages, the export and the entry fields all write through it.
    // Exact at every size; no floating point on the way.
    QString toCurrencyString(const QLocale &locale = currencyLocale(), Decimals decimals = Decimals::Currency) const;

    // The locale's number of currency decimals.
    static int currencyDecimals(const QLocale &locale = currencyLocale());

    // The locale whose currency format is used: the default locale, or en_US when that
    // is the C locale, which has no currency.
    static QLocale currencyLocale();

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    qint64 m_units = 0;
};
