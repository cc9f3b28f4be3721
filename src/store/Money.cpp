#include "store/Money.h"

#include "store/MoneyParser.h"

std::optional<Money> Money::fromText(const QString &text)
{
    return MoneyParser::plain().amount(text);
}

Money Money::roundedToCents() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    const qint64 cents = (magnitude + 50) / 100;
    return fromUnits((m_units < 0 ? -cents : cents) * 100);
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

QString Money::toCurrencyString(const QLocale &locale) const
{
    // Whole cents as a double are exact enough for two decimals up to ~9e13.
    const qint64 cents = roundedToCents().units() / 100;
    return locale.toCurrencyString(static_cast<double>(cents) / 100.0, QString(), 2);
}

QLocale Money::currencyLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
