// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportValueFormat.h"

#include "reports/expression/ReportExpressionValue.h"

#include <algorithm>
#include <optional>

namespace {

// Turns a report value into display text according to an element's format. text() sends AsIs
// formats and empty values to asItComes(). Other values it tries to read as the format asks,
// through moneyOf(), dateOf() or numberOf(), and it falls back to asItComes() when the value does
// not read that way. The readers take typed values as well as texts: numberOf() drops commas and
// handles a leading minus itself, and moneyOf() tries the amount-text reader before the number
// reader.
std::optional<ReportExpressionNumber> numberOf(const QVariant &value)
{
    const ReportExpressionValue v = ReportExpressionValue::fromVariant(value);
    switch (v.kind()) {
    case ReportExpressionValue::Number:
        return v.number();
    case ReportExpressionValue::Amount:
        return ReportExpressionNumber::fromMoney(v.amount());
    case ReportExpressionValue::Text: {
        // Commas are dropped as group separators, so "1,234.5" reads as 1234.5; a leading minus is
        // taken off and put back after reading, so "-1,000" gives minus 1000.
        QString plain = v.text().trimmed();
        plain.remove(u',');
        const bool negative = plain.startsWith(u'-');
        if (negative)
            plain.remove(0, 1);
        std::optional<ReportExpressionNumber> n = ReportExpressionNumber::fromText(plain);
        if (n && negative)
            n = n->negated();
        return n;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Money> moneyOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    // Only a value that is a text is tried as an amount text. Other kinds go straight to the
    // number reader, and a number that reads becomes money through toMoney().
    if (value.metaType().id() == QMetaType::QString) {
        if (std::optional<Money> m = Money::fromText(value.toString()))
            return m;
    }
    if (std::optional<ReportExpressionNumber> n = numberOf(value))
        return n->toMoney();
    return std::nullopt;
}

std::optional<QDate> dateOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Any other kind is read from its text form, which may give no date.
    return ReportExpressionValue::readDate(value.toString());
}

QString asItComes(const QVariant &value, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Texts are returned untouched, before any conversion through ReportExpressionValue.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toCurrencyString(locale);
    if (value.metaType().id() == QMetaType::QTime)
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    const ReportExpressionValue v = ReportExpressionValue::fromVariant(value);
    switch (v.kind()) {
    case ReportExpressionValue::Number:
        return v.number().toString(locale);
    case ReportExpressionValue::Date:
        return locale.toString(v.date(), QLocale::ShortFormat);
    case ReportExpressionValue::DateTime:
        return locale.toString(v.dateTime(), QLocale::ShortFormat);
    default:
        return v.toText();
    }
}

} // namespace

namespace ReportValueFormat {

QString text(const QVariant &value, const ReportDisplayFormat &format, const QLocale &locale)
{
    using K = ReportDisplayFormat::Kind;
    // Empty means invalid, null or blank as text. Money values are kept out of the empty shortcut,
    // so they always reach the Money case when the format asks for money.
    const bool empty = !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
    if (format.kind == K::AsIs || (empty && value.metaType() != QMetaType::fromType<Money>()))
        return asItComes(value, locale);
    switch (format.kind) {
    case K::Money:
        if (std::optional<Money> m = moneyOf(value))
            return m->toCurrencyString(locale);
        break;
    case K::Date:
        if (std::optional<QDate> d = dateOf(value); d && d->isValid())
            return format.datePattern.isEmpty() ? locale.toString(*d, QLocale::ShortFormat)
                                                : locale.toString(*d, format.datePattern);
        break;
    case K::Number:
        if (std::optional<ReportExpressionNumber> n = numberOf(value); n && n->isFinite()) {
            // Decimals are clamped to 0..10. With 2 decimals, 3.14159 is rounded to 3.14 as an
            // exact number before it becomes a double for the locale's text.
            const int decimals = std::clamp(format.decimals, 0, 10);
            return locale.toString(n->rounded(decimals).toDouble(), 'f', decimals);
        }
        break;
    case K::AsIs:
        break;
    }
    // Reached when the value does not read as the kind asked for, such as a Number format given
    // "abc", or a date that is not valid.
    return asItComes(value, locale);
}

} // namespace ReportValueFormat
