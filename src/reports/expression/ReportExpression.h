// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// What an expression can ask for while it is evaluated: the fields of the current row and the
// report's variables.
class ReportExpressionContext
{
public:
    virtual ~ReportExpressionContext() = default;
    // The value of a field named by its label or its column name (letter case ignored); false when
    // there is no such field. Money columns come as Money, logical ones as bool.
    virtual bool field(const QString &name, QVariant *value) const = 0;
    // The value of a variable or a system variable (PageNumber, PageCount, PrintDate, PrintTime,
    // ReportName, Collection); false when there is no such variable.
    virtual bool variable(const QString &name, QVariant *value) const
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
        return false;
    }
};

// A calculated value of a report in the program's own small expression language: field references,
// numbers and texts, arithmetic, `&` to join texts, comparisons, And/Or/Not, If(...) and a few text,
// number and date functions. Parsed once, evaluated per row; never handed to SQL or a script engine.
//
// The language
//
// Values: numbers (12, 1.5, .5), texts in double quotes ("Vase"; a doubled quote inside stands for
// one quote), True and False. Numbers are exact decimals: 0.1 + 0.2 is 0.3; a quotient that does
// not end keeps 18 significant digits.
//
// Fields and variables: a name (Value, Country) or any label in square brackets ([Purchase Price];
// "]]" inside stands for one "]"). The name is looked up among the fields of the row, then among the
// report's variables (PageNumber, PrintDate, ...), without regard to letter case. A name that is
// neither stops the evaluation ("Unknown field or variable: X"). And, Or, Not, True and False are
// words of the language: write a field of such a name in brackets. An empty field is an empty text.
//
// Operators, from the tightest to the loosest:
//   -x                  minus sign
//   *  /                multiply, divide
//   +  -                add, subtract
//   &                   join the values as texts ("No. " & Number & ": " & Name)
//   =  <>  <  <=  >  >= compare; texts without regard to letter case, False before True
//   Not                 True and False are turned round
//   And                 both True (the right side is skipped when the left is False)
//   Or                  either True (the right side is skipped when the left is True)
// Parentheses group as usual.
//
// Money: the money fields are exact amounts with four decimals. Amounts add and subtract to
// amounts; a number added to an amount counts as an amount. An amount times or divided by a
// number is an amount rounded half away from zero to four decimals; an amount divided by an
// amount is a number. Amounts compare with amounts and numbers. Two amounts cannot be multiplied.
//
// Dates: a date plus or minus a whole number of days is a date; a date minus a date is the number
// of days between them. The dates of the items are texts: the date functions read a text written
// as 2024-03-15 or in the short date form of the system (3/15/2024 in the US); an empty text gives
// an empty result.
//
// Functions (letter case ignored):
//   If(condition, a, b)   a when the condition is True, b when it is False; only that one is worked out
//   Upper(t), Lower(t), Trim(t)   the text in capitals, in small letters, without blanks around it
//   Left(t, n), Right(t, n)       the first or the last n characters
//   Mid(t, start, n)      n characters from the start (1 is the first); without n, the rest
//   Len(t)                the number of characters
//   Text(x)               the value as text: amounts in the currency format ("$1,234.50")
//   Number(t)             a text such as "1,234.5" read as a number; an empty text is 0
//   Round(x, digits)      rounded half away from zero; digits 0 when left out, negative for tens
//   Abs(x), Int(x)        without sign; the whole number at or below x
//   Min(a, b, ...), Max(a, b, ...)   the smallest or the largest value
//   Today(), Now()        the current date; the current date and time
//   Date(d)               a text read as a date
//   Year(d), Month(d), Day(d)   parts of a date
//   FormatDate(d, pattern)      a date written by a pattern: d dd ddd dddd, M MM MMM MMMM, yy yyyy
//                               (and h, mm, ss for a time); text in single quotes stays as it is
// Texts given to text functions may be any value, which is taken as its text (as with &).
//
// Faults in the text are reported with the 1-based position ("Expected ')' at position 9");
// an expression longer than 10,000 characters or nested more than 100 deep is refused.
// Faults while evaluating (division by zero, "Cannot add a text and a number") stop the
// evaluation with a message.
//
// Values handed back: texts as QString, numbers as qlonglong when whole and as double otherwise,
// amounts as Money, True and False as bool, dates as QDate, Now() as QDateTime.
class ReportExpression
{
public:
    ReportExpression();
    ~ReportExpression();
    ReportExpression(const ReportExpression &);
    ReportExpression &operator=(const ReportExpression &);

    // The parsed expression; an invalid one (isValid() false) with `error` set when the text is wrong.
    static ReportExpression parse(const QString &source, QString *error = nullptr);

    bool isValid() const;
    QString source() const;
    // The field and variable names the expression refers to, as written.
    QStringList references() const;

    // The value for the context; an invalid QVariant with `error` set when evaluation fails
    // (unknown field, division by zero, wrong types).
    QVariant evaluate(const ReportExpressionContext &context, QString *error = nullptr) const;

    struct Node;

private:
    QString m_source;
    QString m_error;
    std::shared_ptr<const Node> m_root;
};
