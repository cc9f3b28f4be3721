// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"

#include <QLocale>
#include <QString>

// How the export writes an amount: as the locale's currency text ($1,234.50, ￥1,235) when that
// text reads back as the very same amount, otherwise as the plain amount (0.0001, -1234.5678),
// which reads back exactly too. So amounts with more decimals than the locale's currency shows,
// amounts too large for a spreadsheet to read exactly, and every amount in a locale whose
// currency text does not read back come out plain.
class ExportMoneyFormat
{
public:
    // Amounts below this many units (10^12 in whole currency; fifteen digits with the cents, as many
    // as a spreadsheet reads exactly) are written as currency text.
    static constexpr qint64 Limit = Q_INT64_C(10000000000000000);

    explicit ExportMoneyFormat(const QLocale &locale = Money::currencyLocale());

    QString text(Money amount) const;

    // Whether amounts the locale's currency shows exactly are written as currency text.
    bool writesCurrencyText() const { return m_currencyText; }

private:
    // Whether the amount's currency text shows it exactly and within Limit.
    bool fits(Money amount) const;

    QLocale m_locale;
    qint64 m_step = 100; // the smallest amount the currency text shows, in units
    bool m_currencyText = false;
    QString m_zero;
};
