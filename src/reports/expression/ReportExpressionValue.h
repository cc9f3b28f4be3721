// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/expression/ReportExpressionNumber.h"
#include "store/Money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

// One value while a report expression is evaluated.
struct ReportExpressionValue
{
    // In the order of the alternatives of `data`.
    enum Kind { Text, Number, Amount, Logical, Date, DateTime };

    std::variant<QString, ReportExpressionNumber, Money, bool, QDate, QDateTime> data;

    Kind kind() const { return static_cast<Kind>(data.index()); }
    const QString &text() const { return std::get<QString>(data); }
    const ReportExpressionNumber &number() const { return std::get<ReportExpressionNumber>(data); }
    Money amount() const { return std::get<Money>(data); }
    bool logical() const { return std::get<bool>(data); }
    QDate date() const { return std::get<QDate>(data); }
    QDateTime dateTime() const { return std::get<QDateTime>(data); }

    // A field's or variable's value: Money as an amount, bool as logical, integers and doubles as
    // numbers, QDate and QDateTime as dates; an empty (null) value and anything else as text.
    static ReportExpressionValue fromVariant(const QVariant &value);
    // Numbers as qlonglong (whole) or double, amounts as Money.
    QVariant toVariant() const;

    // What `&` and Text() make of the value: amounts in the currency format, numbers with the
    // locale's decimal point, dates in the locale's short format, True and False.
    QString toText() const;

    // "a text", "a number", ... for messages; `plural`: "texts", "numbers", ...
    static QString describe(Kind kind, bool plural = false);

    // A date written as ISO 8601 (2024-03-15, also with a time) or in the locale's short date format
    // (with two or four digits for the year; two-digit years 00 to 49 are 2000 to 2049).
    static std::optional<QDate> readDate(const QString &text);
};

// Why a report expression could not be parsed or evaluated; thrown inside the parser and the
// evaluator only, and caught by ReportExpression.
struct ReportExpressionError
{
    QString message;
};
