// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionValue.h"

#include <QTime>

// Money is tested before isNull, so a Money variant always becomes an amount, never empty text.
ReportExpressionValue ReportExpressionValue::fromVariant(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Money>())
        return {value.value<Money>()};
    if (value.isNull())
        return {QString()};
    switch (type.id()) {
    case QMetaType::Bool:
        return {value.toBool()};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Every signed type and the smaller unsigned ones fit in qlonglong and become whole
        // numbers.
        return {ReportExpressionNumber::fromInteger(value.toLongLong())};
    case QMetaType::ULongLong:
        // An unsigned long long goes through double, so values beyond qlonglong keep their size,
        // with fewer exact digits when very large.
        return {ReportExpressionNumber::fromDouble(value.toDouble())};
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto number = ReportExpressionNumber::fromDouble(value.toDouble());
        if (number.isFinite())
            return {number};
        // NaN and infinite doubles leave the switch and end as the variant's text.
        break;
    }
    case QMetaType::QDate:
        // An invalid date or date-time is treated like a null value: empty text.
        if (value.toDate().isValid())
            return {value.toDate()};
        return {QString()};
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            return {value.toDateTime()};
        return {QString()};
    case QMetaType::QTime:
        // A time alone has no kind of its own and becomes text in the locale's short format.
        return {QLocale().toString(value.toTime(), QLocale::ShortFormat)};
    default:
        break;
    }
    return {value.toString()};
}

QVariant ReportExpressionValue::toVariant() const
{
    switch (kind()) {
    case Text:
        return text();
    case Number:
        return number().toVariant();
    case Amount:
        return QVariant::fromValue(amount());
    case Logical:
        return logical();
    case Date:
        return date();
    case DateTime:
        return dateTime();
    }
    return {};
}

QString ReportExpressionValue::toText() const
{
    switch (kind()) {
    case Text:
        return text();
    case Number:
        return number().toString(QLocale());
    case Amount:
        // Exact decimals show all of the amount's digits, in the currency locale.
        return amount().toCurrencyString(Money::currencyLocale(), Money::Decimals::Exact);
    case Logical:
        return logical() ? QStringLiteral("True") : QStringLiteral("False");
    case Date:
        return QLocale().toString(date(), QLocale::ShortFormat);
    case DateTime:
        return QLocale().toString(dateTime(), QLocale::ShortFormat);
    }
    return {};
}

QString ReportExpressionValue::describe(Kind kind, bool plural)
{
    switch (kind) {
    case Text:
        return plural ? QStringLiteral("texts") : QStringLiteral("a text");
    case Number:
        return plural ? QStringLiteral("numbers") : QStringLiteral("a number");
    case Amount:
        return plural ? QStringLiteral("amounts of money") : QStringLiteral("an amount of money");
    case Logical:
        return plural ? QStringLiteral("logical values") : QStringLiteral("a logical value");
    case Date:
        return plural ? QStringLiteral("dates") : QStringLiteral("a date");
    case DateTime:
        return plural ? QStringLiteral("dates with times") : QStringLiteral("a date with a time");
    }
    return {};
}

std::optional<QDate> ReportExpressionValue::readDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // ISO comes first, then the date part of an ISO date with a time: "2024-03-15T10:30" gives 15
    // March 2024.
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate).date();
    if (date.isValid())
        return date;

    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // A short format with only a two-digit year is first tried with yyyy in its place, so a
    // four-digit year in the text is read as written.
    if (!format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy"))) {
        date = locale.toDate(trimmed, QString(format).replace(QLatin1String("yy"), QLatin1String("yyyy")));
        if (date.isValid())
            return date;
        // Two digits read as 1900 to 1999.
        date = locale.toDate(trimmed, format);
        // Qt reads yy as 1900 to 1999, so in a d/MM/yy locale "15/03/24" gives 1924 and becomes
        // 2024, while "15/03/75" stays 1975.
        if (date.isValid() && date.year() < 1950)
            date = date.addYears(100);
    } else {
        // A format that already has yyyy, or no two-digit year, is used as it stands.
        date = locale.toDate(trimmed, format);
    }
    if (date.isValid())
        return date;
    return std::nullopt;
}
