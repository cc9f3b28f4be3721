// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionOperators.h"

namespace {

using Value = ReportExpressionValue;
using Kind = ReportExpressionValue::Kind;
using Number = ReportExpressionNumber;
using Op = ReportExpressionOperator;

// This is 86,400,000.
constexpr qint64 MillisecondsPerDay = 24 * 60 * 60 * 1000;

[[noreturn]] void fail(const QString &message)
{
    throw ReportExpressionError{message};
}

// Builds a type error for the operator. Any operator not listed, including every comparison, gets
// the "Cannot compare" message.
[[noreturn]] void failTypes(Op op, Kind left, Kind right)
{
    const QString a = Value::describe(left);
    const QString b = Value::describe(right);
    const QString both = Value::describe(left, true);
    switch (op) {
    case Op::Add:
        if (left == right)
            fail(QStringLiteral("Cannot add two %1").arg(both));
        fail(QStringLiteral("Cannot add %1 and %2").arg(a, b));
    case Op::Subtract:
        // The operands are swapped in the message, so it reads "Cannot subtract right from left".
        fail(QStringLiteral("Cannot subtract %1 from %2").arg(b, a));
    case Op::Multiply:
        if (left == right)
            fail(QStringLiteral("Cannot multiply two %1").arg(both));
        fail(QStringLiteral("Cannot multiply %1 by %2").arg(a, b));
    case Op::Divide:
        fail(QStringLiteral("Cannot divide %1 by %2").arg(a, b));
    default:
        fail(QStringLiteral("Cannot compare %1 and %2").arg(a, b));
    }
}

bool isNumeric(Kind kind)
{
    return kind == Kind::Number || kind == Kind::Amount;
}

Number numberOf(const Value &value)
{
    // An amount becomes an exact number with four decimals.
    return value.kind() == Kind::Amount ? Number::fromMoney(value.amount()) : value.number();
}

Number finite(const Number &number)
{
    // A result that overflowed to an infinite double is rejected here.
    if (!number.isFinite())
        fail(QStringLiteral("The number is too large"));
    return number;
}

Money present(std::optional<Money> amount)
{
    if (!amount)
        fail(QStringLiteral("The amount is too large"));
    return *amount;
}

Money moneyOf(const Value &value)
{
    // A plain number added to or subtracted from an amount is converted to money first.
    return value.kind() == Kind::Amount ? value.amount() : present(value.number().toMoney());
}

Money sum(Money a, Money b, bool subtract)
{
    qint64 units = 0;
    // These GCC/Clang builtins report 64-bit overflow instead of letting the value wrap.
    const bool overflow = subtract ? __builtin_sub_overflow(a.units(), b.units(), &units)
                                   : __builtin_add_overflow(a.units(), b.units(), &units);
    if (overflow)
        fail(QStringLiteral("The amount is too large"));
    return Money::fromUnits(units);
}

void checkDivisor(const Value &divisor)
{
    if (numberOf(divisor).isZero())
        fail(QStringLiteral("Division by zero"));
}

// Numbers and amounts: an amount stays exact in every step and is rounded once, to four decimals.
Value arithmetic(Op op, const Value &a, const Value &b)
{
    // If either side is an amount, addition and subtraction work in money.
    const bool amounts = a.kind() == Kind::Amount || b.kind() == Kind::Amount;
    switch (op) {
    case Op::Add:
    case Op::Subtract:
        if (amounts)
            return {sum(moneyOf(a), moneyOf(b), op == Op::Subtract)};
        return {finite(op == Op::Add ? a.number().plus(b.number()) : a.number().minus(b.number()))};
    case Op::Multiply:
        // Amount times amount is rejected. An amount times a number stays an amount, rounded once.
        if (a.kind() == Kind::Amount && b.kind() == Kind::Amount)
            failTypes(op, a.kind(), b.kind());
        if (a.kind() == Kind::Amount)
            return {present(b.number().multiply(a.amount()))};
        if (b.kind() == Kind::Amount)
            return {present(a.number().multiply(b.amount()))};
        return {finite(a.number().times(b.number()))};
    case Op::Divide:
        // Number divided by amount is rejected. Amount divided by amount falls through to the
        // number path below, so 10.00 / 4.00 gives the number 2.5.
        if (a.kind() == Kind::Number && b.kind() == Kind::Amount)
            failTypes(op, a.kind(), b.kind());
        // The divisor is checked before either division path runs.
        checkDivisor(b);
        if (a.kind() == Kind::Amount && b.kind() == Kind::Number)
            return {present(b.number().divide(a.amount()))};
        return {finite(numberOf(a).dividedBy(numberOf(b)))};
    default:
        failTypes(op, a.kind(), b.kind());
    }
}

qint64 wholeDays(const Number &days)
{
    const auto whole = days.toInteger();
    // The limit of ±3,650,000 days is about 10,000 years.
    if (!whole || *whole > 3650000 || *whole < -3650000)
        fail(QStringLiteral("Only whole days (up to 10,000 years) can be added to a date"));
    return *whole;
}

QDateTime dateTimeOf(const Value &value)
{
    // When a date is mixed with a date-time, the date counts as the start of its day.
    return value.kind() == Kind::Date ? value.date().startOfDay() : value.dateTime();
}

Value checkedDate(const QDate &date)
{
    if (!date.isValid())
        fail(QStringLiteral("The date is out of range"));
    return {date};
}

// Days added to or taken from dates, and the days between two dates.
Value dateArithmetic(Op op, const Value &a, const Value &b)
{
    const Kind left = a.kind();
    const Kind right = b.kind();
    const bool dateFirst = left == Kind::Date || left == Kind::DateTime;
    // Date minus date gives whole days. Any date-time gives fractional days: 36 hours apart is
    // 129600000 / 86400000 = 1.5.
    if (op == Op::Subtract && dateFirst && (right == Kind::Date || right == Kind::DateTime)) {
        if (left == Kind::Date && right == Kind::Date)
            return {Number::fromInteger(b.date().daysTo(a.date()))};
        const qint64 ms = dateTimeOf(b).msecsTo(dateTimeOf(a));
        return {Number::fromInteger(ms).dividedBy(Number::fromInteger(MillisecondsPerDay))};
    }
    // Addition accepts date + number or number + date. Subtraction accepts only date - number.
    const bool adding = op == Op::Add && ((dateFirst && right == Kind::Number) || (left == Kind::Number && !dateFirst));
    if (!adding && !(op == Op::Subtract && dateFirst && right == Kind::Number))
        failTypes(op, left, right);
    const Value &date = dateFirst ? a : b;
    Number days = dateFirst ? b.number() : a.number();
    if (op == Op::Subtract)
        days = days.negated();
    if (date.kind() == Kind::Date)
        return checkedDate(date.date().addDays(wholeDays(days)));
    // A date-time accepts fractions, rounded to whole milliseconds. For example, 0.5 days is
    // 43,200,000 ms.
    const auto ms = days.times(Number::fromInteger(MillisecondsPerDay)).rounded(0).toInteger();
    if (!ms || *ms > 3650000 * MillisecondsPerDay || *ms < -3650000 * MillisecondsPerDay)
        fail(QStringLiteral("Only up to 10,000 years can be added to a date"));
    const QDateTime result = date.dateTime().addMSecs(*ms);
    if (!result.isValid())
        fail(QStringLiteral("The date is out of range"));
    return {result};
}

bool isDate(Kind kind)
{
    return kind == Kind::Date || kind == Kind::DateTime;
}

int sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

ReportExpressionValue ReportExpressionOperators::apply(Op op, const Value &left, const Value &right)
{
    switch (op) {
    // Join accepts any kinds through toText.
    case Op::Join:
        return {left.toText() + right.toText()};
    // Every comparison goes through compare and so follows its type rules. Comparing a text with a
    // number throws.
    case Op::Equal:
        return {compare(left, right) == 0};
    case Op::NotEqual:
        return {compare(left, right) != 0};
    case Op::Less:
        return {compare(left, right) < 0};
    case Op::LessOrEqual:
        return {compare(left, right) <= 0};
    case Op::Greater:
        return {compare(left, right) > 0};
    case Op::GreaterOrEqual:
        return {compare(left, right) >= 0};
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
        if (isNumeric(left.kind()) && isNumeric(right.kind()))
            return arithmetic(op, left, right);
        // Only addition and subtraction involve dates. Multiplying or dividing a date ends in the
        // type error below.
        if ((isDate(left.kind()) || isDate(right.kind())) && (op == Op::Add || op == Op::Subtract))
            return dateArithmetic(op, left, right);
        // failTypes never returns, so this case cannot fall into And.
        failTypes(op, left.kind(), right.kind());
    case Op::And:
    case Op::Or:
        break;
    }
    fail(QStringLiteral("And and Or are not evaluated here"));
}

ReportExpressionValue ReportExpressionOperators::negate(const Value &value)
{
    switch (value.kind()) {
    case Kind::Number:
        return {value.number().negated()};
    case Kind::Amount:
        // Computed as 0 minus the amount, so an amount with no positive counterpart reports an
        // overflow instead of wrapping.
        return {sum(Money(), value.amount(), true)};
    default:
        fail(QStringLiteral("Cannot negate %1").arg(Value::describe(value.kind())));
    }
}

int ReportExpressionOperators::compare(const Value &left, const Value &right)
{
    const Kind a = left.kind();
    const Kind b = right.kind();
    // Two amounts compare as Money directly, without conversion.
    if (a == Kind::Amount && b == Kind::Amount)
        return left.amount() < right.amount() ? -1 : (left.amount() > right.amount() ? 1 : 0);
    if (isNumeric(a) && isNumeric(b))
        return numberOf(left).compare(numberOf(right));
    if (isDate(a) && isDate(b)) {
        if (a == Kind::Date && b == Kind::Date)
            return sign(right.date().daysTo(left.date()));
        return sign(dateTimeOf(right).msecsTo(dateTimeOf(left)));
    }
    if (a != b)
        failTypes(Op::Equal, a, b);
    // Texts compare without regard to case, so "abc" = "ABC" is true.
    if (a == Kind::Text)
        return sign(left.text().compare(right.text(), Qt::CaseInsensitive));
    // Any other pair of the same kind compares by logical(), with true above false.
    return int(left.logical()) - int(right.logical());
}
