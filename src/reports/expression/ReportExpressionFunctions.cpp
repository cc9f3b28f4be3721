// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionFunctions.h"

#include "reports/expression/ReportExpressionOperators.h"
#include "reports/expression/ReportExpressionValue.h"

#include <iterator>

namespace ReportExpressionFunctions {
namespace {

using Value = ReportExpressionValue;
using Kind = ReportExpressionValue::Kind;
using Number = ReportExpressionNumber;

// Each entry's position must equal its Id's value, because nameOf reads the table by that index.
// fewest and most bound the argument count, and most is -1 for no upper limit, as with Min and
// Max.
const Signature Signatures[] = {
    {Id::If, "If", 3, 3},       {Id::Upper, "Upper", 1, 1},
    {Id::Lower, "Lower", 1, 1}, {Id::Trim, "Trim", 1, 1},
    {Id::Left, "Left", 2, 2},   {Id::Right, "Right", 2, 2},
    {Id::Mid, "Mid", 2, 3},     {Id::Len, "Len", 1, 1},
    {Id::Text, "Text", 1, 1},   {Id::Number, "Number", 1, 1},
    {Id::Round, "Round", 1, 2}, {Id::Abs, "Abs", 1, 1},
    {Id::Min, "Min", 2, -1},    {Id::Max, "Max", 2, -1},
    {Id::Int, "Int", 1, 1},     {Id::Today, "Today", 0, 0},
    {Id::Now, "Now", 0, 0},     {Id::Date, "Date", 1, 1},
    {Id::Year, "Year", 1, 1},   {Id::Month, "Month", 1, 1},
    {Id::Day, "Day", 1, 1},     {Id::FormatDate, "FormatDate", 2, 2},
};
// The assertion only checks that the count matches the last enumerator. Two swapped entries would
// still pass, so the order has to be kept by hand.
static_assert(std::size(Signatures) == static_cast<size_t>(Id::FormatDate) + 1, "one signature per function, in order");

QString nameOf(Id id)
{
    // This depends on Signatures[i] describing the Id with value i, as set up above.
    return QString::fromLatin1(Signatures[static_cast<int>(id)].name);
}

[[noreturn]] void fail(const QString &message)
{
    throw ReportExpressionError{message};
}

// A text as a message shows it: quoted, long ones cut.
QString shown(const QString &text)
{
    // For example, a 50-character text shows as its first 40 characters followed by "...", all
    // inside double quotes.
    return u'"' + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) + u'"';
}

// Reads argument `place` (0-based) as an exact number with no decimals that is at least `lowest`.
// Anything else throws, and the message gives the argument's 1-based position.
qsizetype wholeArgument(Id id, const std::vector<Value> &arguments, int place, qint64 lowest)
{
    const Value &value = arguments[place];
    const auto whole = value.kind() == Kind::Number ? value.number().toInteger() : std::nullopt;
    if (!whole || *whole < lowest)
        fail(QStringLiteral("%1 needs a whole number of %2 or more as argument %3")
                 .arg(nameOf(id))
                 .arg(lowest)
                 .arg(place + 1));
    // Very large counts are clamped to the int maximum, so Left("abc", 1000000000000) simply takes
    // the whole text instead of passing a huge size on.
    return static_cast<qsizetype>(std::min<qint64>(*whole, std::numeric_limits<int>::max()));
}

// The value as a date (or a date with a time); nothing for an empty text.
std::optional<Value> dateArgument(Id id, const Value &value)
{
    // Dates and date-times pass through unchanged and texts are parsed. Every other kind throws.
    switch (value.kind()) {
    case Kind::Date:
    case Kind::DateTime:
        return value;
    case Kind::Text:
        // A blank or all-space text counts as no date, so an empty field gives an empty result
        // instead of an error.
        if (value.text().trimmed().isEmpty())
            return std::nullopt;
        if (const auto date = Value::readDate(value.text()))
            return Value{*date};
        // fail never returns, so this case cannot fall through into default.
        fail(QStringLiteral("%1 cannot read %2 as a date").arg(nameOf(id), shown(value.text())));
    default:
        fail(QStringLiteral("%1 needs a date, not %2").arg(nameOf(id), Value::describe(value.kind())));
    }
}

QDate dayOf(const Value &date)
{
    // A date-time contributes only its date part.
    return date.kind() == Kind::Date ? date.date() : date.dateTime().date();
}

// A number as the locale writes it ("1,234.5" in English), with an optional sign.
Value numberFromText(const QString &text)
{
    // A default-constructed QLocale uses the application's default locale.
    const QLocale locale;
    QString plain = text.trimmed();
    // Blank text gives zero instead of an error.
    if (plain.isEmpty())
        return {Number()};
    bool negative = false;
    // The sign is removed here because fromText accepts only digits and one point. For example,
    // "-1,234.5" in English sets negative and leaves "1,234.5".
    if (plain.startsWith(u'-') || plain.startsWith(locale.negativeSign()) || plain.startsWith(u'+')) {
        negative = !plain.startsWith(u'+');
        // Skips one character for '+'. Otherwise it skips the length of the locale's minus sign,
        // but at least one character.
        plain = plain.mid(plain.startsWith(u'+') ? 1 : qMax<qsizetype>(1, locale.negativeSign().size())).trimmed();
    }
    // When the group separator equals the decimal point, removing it would also remove the point,
    // so it is left in place.
    if (locale.groupSeparator() != locale.decimalPoint())
        plain.remove(locale.groupSeparator());
    // fromText only understands '.', so "1234,5" from a comma locale becomes "1234.5".
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    const auto number = Number::fromText(plain);
    // Unreadable text and text too large even for a double (which fromText returns as infinite)
    // both end here.
    if (!number || !number->isFinite())
        fail(QStringLiteral("Number cannot read %1 as a number").arg(shown(text)));
    return {negative ? number->negated() : *number};
}

Value numeric(Id id, const Value &value)
{
    // Only numbers and amounts pass, and they are returned unchanged.
    if (value.kind() != Kind::Number && value.kind() != Kind::Amount)
        fail(QStringLiteral("%1 needs a number or an amount of money, not %2")
                 .arg(nameOf(id), Value::describe(value.kind())));
    return value;
}

Money moneyOf(const std::optional<Money> &amount)
{
    if (!amount)
        fail(QStringLiteral("The amount is too large"));
    return *amount;
}

// An amount is rounded as an exact four-decimal Number and then converted back. For example,
// 12.3456 rounded to 2 digits gives the amount 12.35.
Value rounded(const Value &value, int digits)
{
    if (value.kind() == Kind::Number)
        return {value.number().rounded(digits)};
    return {moneyOf(Number::fromMoney(value.amount()).rounded(digits).toMoney())};
}

// Int on an amount gives an amount, and on a number gives a number.
Value floored(const Value &value)
{
    if (value.kind() == Kind::Number)
        return {value.number().floored()};
    return {moneyOf(Number::fromMoney(value.amount()).floored().toMoney())};
}

// Date, Year, Month and Day return inside the switch. Only FormatDate reaches the formatting
// below.
Value dateFunction(Id id, const std::vector<Value> &arguments)
{
    const auto date = dateArgument(id, arguments[0]);
    if (!date)
        return {QString()}; // an empty date gives an empty result
    switch (id) {
    case Id::Date:
        return {dayOf(*date)};
    case Id::Year:
        return {Number::fromInteger(dayOf(*date).year())};
    case Id::Month:
        return {Number::fromInteger(dayOf(*date).month())};
    case Id::Day:
        return {Number::fromInteger(dayOf(*date).day())};
    default:
        break;
    }
    // The second argument, as text, is a QLocale format pattern such as "dd.MM.yyyy".
    const QString pattern = arguments[1].toText();
    // A date-time is formatted with its time, so the pattern can include hours. A plain date has
    // no time to show.
    if (date->kind() == Kind::DateTime)
        return {QLocale().toString(date->dateTime(), pattern)};
    return {QLocale().toString(date->date(), pattern)};
}

} // namespace

// A linear search over the table. Case is ignored, so "upper" and "UPPER" both find Upper.
const Signature *find(QStringView name)
{
    for (const Signature &signature : Signatures) {
        if (name.compare(QLatin1String(signature.name), Qt::CaseInsensitive) == 0)
            return &signature;
    }
    return nullptr;
}

// For example: "Min takes at least 2 arguments", "Today takes no arguments", "Len takes 1
// argument", "Round takes 1 or 2 arguments".
QString arityText(const Signature &s)
{
    const QString name = QString::fromLatin1(s.name);
    if (s.most < 0)
        return QStringLiteral("%1 takes at least %2 arguments").arg(name).arg(s.fewest);
    if (s.most == 0)
        return QStringLiteral("%1 takes no arguments").arg(name);
    if (s.fewest == s.most)
        return QStringLiteral("%1 takes %2 argument%3").arg(name).arg(s.most).arg(s.most == 1 ? "" : "s");
    return QStringLiteral("%1 takes %2 or %3 arguments").arg(name).arg(s.fewest).arg(s.most);
}

ReportExpressionValue apply(Id id, const std::vector<ReportExpressionValue> &arguments)
{
    // Every kind is converted with toText, so the text functions also accept numbers and dates.
    const auto text = [&](int place) { return arguments[place].toText(); };
    switch (id) {
    case Id::Upper:
        return {text(0).toUpper()};
    case Id::Lower:
        return {text(0).toLower()};
    case Id::Trim:
        return {text(0).trimmed()};
    case Id::Left:
        // A count of 0 gives an empty text, and a negative count throws.
        return {text(0).left(wholeArgument(id, arguments, 1, 0))};
    case Id::Right:
        return {text(0).right(wholeArgument(id, arguments, 1, 0))};
    case Id::Mid: {
        // The start is 1-based. Mid("abcdef", 2, 3) calls QString::mid(1, 3) and gives "bcd".
        // Without a length, -1 takes the rest of the text.
        const qsizetype start = wholeArgument(id, arguments, 1, 1);
        const qsizetype length = arguments.size() > 2 ? wholeArgument(id, arguments, 2, 0) : -1;
        return {text(0).mid(start - 1, length)};
    }
    case Id::Len:
        // The length is counted in UTF-16 code units, as QString counts them.
        return {Number::fromInteger(text(0).size())};
    case Id::Text:
        return {text(0)};
    case Id::Number:
        // Text is read in the locale's format. An amount becomes the plain number with four
        // decimals. A number passes through, and any other kind throws in numeric.
        if (arguments[0].kind() == Kind::Text)
            return numberFromText(arguments[0].text());
        if (arguments[0].kind() == Kind::Amount)
            return {Number::fromMoney(arguments[0].amount())};
        return numeric(id, arguments[0]);
    case Id::Round: {
        // digits may be negative, down to -MaxScale. Round(1234, -2) computes roundedDiv(1234,
        // 100) = 12 and gives 1200.
        const qsizetype digits = arguments.size() > 1 ? wholeArgument(id, arguments, 1, -Number::MaxScale) : 0;
        return rounded(numeric(id, arguments[0]), int(digits));
    }
    case Id::Abs: {
        const Value value = numeric(id, arguments[0]);
        const bool negative = value.kind() == Kind::Number ? value.number().isNegative() : value.amount().isNegative();
        // Negation goes through the operators, so an amount that cannot be negated reports "The
        // amount is too large".
        return negative ? ReportExpressionOperators::negate(value) : value;
    }
    case Id::Min:
    case Id::Max: {
        // The loop starts by comparing the first argument with itself, which changes nothing. Only
        // a strictly smaller or larger value replaces chosen, so ties keep the earlier argument.
        const Value *chosen = &arguments[0];
        for (const Value &value : arguments) {
            // compare throws for kinds it cannot order, such as a text and a number.
            const int order = ReportExpressionOperators::compare(value, *chosen);
            if (id == Id::Min ? order < 0 : order > 0)
                chosen = &value;
        }
        return *chosen;
    }
    case Id::Int:
        return floored(numeric(id, arguments[0]));
    // Read at each evaluation, so the result changes from one run to the next.
    case Id::Today:
        return {QDate::currentDate()};
    case Id::Now:
        return {QDateTime::currentDateTime()};
    case Id::Date:
    case Id::Year:
    case Id::Month:
    case Id::Day:
    case Id::FormatDate:
        return dateFunction(id, arguments);
    // As the header says, the evaluator handles If itself. Passing If to apply therefore ends in
    // the error below.
    case Id::If:
        break;
    }
    fail(QStringLiteral("If is evaluated by the expression itself"));
}

} // namespace ReportExpressionFunctions
