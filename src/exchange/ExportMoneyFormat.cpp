// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ExportMoneyFormat.h"

#include "exchange/ImportValues.h"

ExportMoneyFormat::ExportMoneyFormat(const QLocale &locale)
    : m_locale(locale)
{
    // Amounts are counted in units of 10^-4. With 2 currency decimals the loop runs twice and the
    // step is 100; with 0 decimals it runs four times and the step is 10000.
    m_step = 1;
    for (int d = Money::currencyDecimals(locale); d < 4; ++d)
        m_step *= 10;
    // The import reads amounts in the program's currency locale; probe that it reads this one's text.
    m_currencyText = true;
    // The largest multiple of the step below Limit, so the probe also tries the biggest amount
    // fits() lets through.
    const qint64 largest = (Limit - 1) / m_step * m_step;
    for (const qint64 units : {Q_INT64_C(0), Q_INT64_C(125000), Q_INT64_C(-52500), Q_INT64_C(12345678900),
                               Q_INT64_C(-12345678900), largest, -largest}) {
        // Each probe is rounded down to a multiple of the step, so it is an amount the currency
        // text can show exactly.
        const Money amount = Money::fromUnits(units / m_step * m_step);
        if (ImportValues::money(amount.toCurrencyString(m_locale)) != amount) {
            m_currencyText = false;
            break;
        }
    }
    m_zero = text(Money());
}

bool ExportMoneyFormat::fits(Money amount) const
{
    const qint64 units = amount.units();
    return units % m_step == 0 && units < Limit && units > -Limit;
}

QString ExportMoneyFormat::text(Money amount) const
{
    // m_zero is still empty while the constructor computes it, so that first call formats zero
    // like any amount.
    if (amount.isZero() && !m_zero.isEmpty())
        return m_zero;
    if (m_currencyText && fits(amount))
        return amount.toCurrencyString(m_locale);
    return amount.toPlainString();
}
