// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpression.h"
#include "store/Money.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <limits>

namespace {

QVariant amount(const char *text)
{
    // Dereferences the parsed result, so each text passed in must be a valid amount. Wrapping it
    // as Money makes described() print "Money 12.50", which can never match a plain number with
    // the same digits.
    return QVariant::fromValue(*Money::fromText(QString::fromLatin1(text)));
}

// Returns a qlonglong variant, so an expected whole number only matches if the evaluator gives an
// integer type, not a double such as 7.0.
QVariant whole(qlonglong n)
{
    return QVariant(n);
}

// Fields and variables of one row, found without regard to letter case; remembers what was asked.
class Row : public ReportExpressionContext
{
public:
    // The fields cover one value of each kind the evaluator handles: text, Money, a Money below a
    // cent, Money at the largest qint64 unit count, int, bool, an ISO date text, a US-style date
    // text, an invalid QVariant and a field named like the operator Or.
    Row()
    {
        fields = {
            {"Name", "Blue Vase"},
            {"Value", amount("12.50")},
            {"Purchase Price", amount("0.10")},
            {"Tiny", amount("0.0005")},
            {"Big", QVariant::fromValue(Money::fromUnits(std::numeric_limits<qint64>::max()))},
            {"Quantity", 3},
            {"LimitedEdition", true},
            {"PurchaseDate", "2021-03-15"},
            {"USDate", "3/15/2021"},
            {"Empty", QVariant()},
            {"Or", "gold"},
        };
        variables = {{"PageNumber", 2}, {"Collection", "Vases"}};
    }

    // Fields and variables both go through find(), so both lookups are case-blind and both are
    // recorded in asked.
    bool field(const QString &name, QVariant *value) const override { return find(fields, name, value); }
    bool variable(const QString &name, QVariant *value) const override { return find(variables, name, value); }

    // Public so a test can change one value, as copiesAndEmptyExpression does with Quantity,
    // before evaluating.
    QVariantMap fields;
    QVariantMap variables;
    // Mutable because the lookups are const. It records every name asked for, in order, found or
    // not, with repeats kept.
    mutable QStringList asked;

private:
    // Scans the map in key order and returns the first key equal to the name when case is ignored.
    // On a miss *value is left untouched and false is returned.
    bool find(const QVariantMap &map, const QString &name, QVariant *value) const
    {
        asked << name;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                *value = it.value();
                return true;
            }
        }
        return false;
    }
};

// The kind of a value with the value, so that 3, "3" and $3 differ.
QString described(const QVariant &value)
{
    // An invalid variant gets its own marker, so "no value" never equals an empty text.
    if (!value.isValid())
        return QStringLiteral("(none)");
    // Money is printed with its plain digits; the generic branch below would not show the amount
    // in that form.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QStringLiteral("Money ") + value.value<Money>().toPlainString();
    // The type name comes before the text, e.g. "qlonglong 3" versus "QString 3". Comparing these
    // strings therefore checks the type as well as the value, and a double must print exactly like
    // the expected one.
    return QString::fromLatin1(value.metaType().name()) + u' ' + value.toString();
}

// Parses, then evaluates against the row. On a parse failure the parse message is copied to *error
// and an invalid QVariant is returned. The error pointer must not be null.
QVariant evaluated(const QString &source, QString *error, const Row &row = Row())
{
    QString parseError;
    const ReportExpression expression = ReportExpression::parse(source, &parseError);
    if (!expression.isValid()) {
        *error = parseError;
        return {};
    }
    return expression.evaluate(row, error);
}

// Valid expressions the random test breaks apart.
const QStringList Samples = {
    "If([Purchase Price] > Value, Name & \" (\" & Quantity & \")\", Upper(Left(Name, 4)))",
    "Round(Value / 3, 2) + -[Purchase Price] * 2.5",
    "Not (Quantity >= 2 And LimitedEdition) Or Year(PurchaseDate) <> 2021",
    "FormatDate(USDate, \"dd.MM.yyyy\") & Mid(\"Say \"\"hi\"\"\", 5, 4)",
    "Min(Value, 20, Abs(-Int(7.5))) - Max(1, Number(\"1,234.5\"))",
};

} // namespace

// Each data-driven check pairs a *_data slot that fills QTest rows with a slot of the same name
// that fetches and checks them.
class TestReportExpression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several expectations assume US English: "1,234.5" read with a grouping comma, "3/15/2021"
    // read month first, "March" as a month name and "$12.50" as the text of Money.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row gives an expression and the exact value and type evaluated() must return against a
    // default Row.
    void values_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariant>("expected");
        // Literals, precedence and numbers
        QTest::newRow("precedence") << "1 + 2 * 3" << whole(7);
        QTest::newRow("parentheses") << "(1 + 2) * 3" << whole(9);
        QTest::newRow("minus signs") << "-2 * --3" << whole(-6);
        QTest::newRow("blanks and lines") << "1 +\n\t2" << whole(3);
        QTest::newRow("fraction") << "7 / 2" << QVariant(3.5);
        QTest::newRow("exact decimals") << "0.1 + 0.2" << QVariant(0.3);
        // A leading point is a number, and a whole result comes back as an integer: 0.5 * 4 gives
        // qlonglong 2.
        QTest::newRow("point first") << ".5 * 4" << whole(2);
        // 10 / 4 is 2.5, and times 2 is 5. A fractional step whose final value is whole still ends
        // as qlonglong 5.
        QTest::newRow("quotient made whole") << "10 / 4 * 2" << whole(5);
        QTest::newRow("doubled quote") << "\"Say \"\"hi\"\"\"" << QVariant("Say \"hi\"");
        // + is done first, giving 3, and & then joins it with 3 into the text "33".
        QTest::newRow("join binds looser than +") << "1 + 2 & 3" << QVariant("33");
        // Empty adds nothing to the joined text, True prints as "True" and 1.5 as "1.5".
        QTest::newRow("join any values") << "\"a\" & 1.5 & True & Empty" << QVariant("a1.5True");
        // Fields and variables
        QTest::newRow("field") << "Name" << QVariant("Blue Vase");
        QTest::newRow("letter case ignored") << "nAME" << QVariant("Blue Vase");
        QTest::newRow("label in brackets") << "[Purchase Price]" << amount("0.10");
        // Brackets let a word that is also an operator be used as a name, and case is ignored when
        // matching the field Or.
        QTest::newRow("word in brackets") << "[or]" << QVariant("gold");
        // PageNumber is not a field, so it is found among the variables: 2 + 1 = 3.
        QTest::newRow("variable") << "PageNumber + 1" << whole(3);
        QTest::newRow("logical field") << "Not LimitedEdition" << QVariant(false);
        // Money
        QTest::newRow("money plus money") << "Value + [Purchase Price]" << amount("12.60");
        QTest::newRow("money plus number") << "Value + 1" << amount("13.50");
        QTest::newRow("money times number") << "Value * 2" << amount("25");
        // 12.50 / 3 = 4.16666…, which Money rounds to four places, giving 4.1667.
        QTest::newRow("money divided, rounded") << "Value / 3" << amount("4.1667");
        // Dividing Money by Money gives a plain ratio, not Money: 12.50 / 0.10 = 125.
        QTest::newRow("money over money") << "Value / [Purchase Price]" << whole(125);
        QTest::newRow("money negated") << "-Value" << amount("-12.50");
        QTest::newRow("money with number") << "Value > 12 And Value = 12.5" << QVariant(true);
        // Joined into text, Money gets its currency form "$12.50", unlike toPlainString.
        QTest::newRow("money as text") << "Value & \"\"" << QVariant("$12.50");
        // Comparisons and logic
        QTest::newRow("text ignores case") << "\"abc\" = \"ABC\"" << QVariant(true);
        QTest::newRow("text order ignores case") << "\"a\" < \"B\"" << QVariant(true);
        QTest::newRow("text not equal") << "\"b\" <> \"B\"" << QVariant(false);
        QTest::newRow("Not before Or") << "Not True Or True" << QVariant(true);
        QTest::newRow("Not of group") << "Not (True Or True)" << QVariant(false);
        QTest::newRow("And before Or") << "True Or True And False" << QVariant(true);
        // Comparisons bind tighter than And and chain left to right: (3 >= 4) = False is True, so
        // all three terms are True.
        QTest::newRow("comparisons with And") << "1 < 2 And 2 <= 2 And 3 >= 4 = False" << QVariant(true);
        QTest::newRow("False before True") << "False < True" << QVariant(true);
        // Functions
        QTest::newRow("If") << "iF(Quantity > 2, \"many\", \"few\")" << QVariant("many");
        QTest::newRow("Upper") << "Upper(Name)" << QVariant("BLUE VASE");
        QTest::newRow("Lower of number") << "Lower(Quantity)" << QVariant("3");
        QTest::newRow("Trim") << "Trim(\"  x  \")" << QVariant("x");
        QTest::newRow("Left") << "Left(Name, 4)" << QVariant("Blue");
        QTest::newRow("Left past end") << "Left(Name, 100)" << QVariant("Blue Vase");
        QTest::newRow("Right") << "Right(Name, 4)" << QVariant("Vase");
        QTest::newRow("Mid") << "Mid(Name, 6, 2)" << QVariant("Va");
        QTest::newRow("Mid to end") << "Mid(Name, 6)" << QVariant("Vase");
        // A start beyond the end gives an empty text, not an error.
        QTest::newRow("Mid past end") << "Mid(Name, 50, 2)" << QVariant("");
        // Len counts characters, two here, and Empty has length 0.
        QTest::newRow("Len") << "Len(\"日本\") + Len(Empty)" << whole(2);
        // Text of Money keeps all four places of 4.1667 and adds the currency sign.
        QTest::newRow("Text of money") << "Text(Value / 3)" << QVariant("$4.1667");
        QTest::newRow("Text of number") << "Text(1.50)" << QVariant("1.5");
        QTest::newRow("Number") << "Number(\"1,234.5\") * 2" << whole(2469);
        QTest::newRow("Number negative") << "Number(\" -3 \")" << whole(-3);
        QTest::newRow("Number of empty") << "Number(Empty)" << whole(0);
        // Halves round away from zero: 3 + (-3) = 0.
        QTest::newRow("Round half away") << "Round(2.5) + Round(-2.5)" << whole(0);
        QTest::newRow("Round up") << "Round(2.5)" << whole(3);
        QTest::newRow("Round to decimals") << "Round(1.2345, 2)" << QVariant(1.23);
        // A negative place count rounds left of the point: 1250 to hundreds is 1300, the half
        // going away from zero.
        QTest::newRow("Round to hundreds") << "Round(1250, -2)" << whole(1300);
        QTest::newRow("Round money") << "Round(Value / 3, 2)" << amount("4.17");
        QTest::newRow("Abs") << "Abs(-4)" << whole(4);
        QTest::newRow("Abs of money") << "Abs(-Value)" << amount("12.50");
        // Int rounds down, so -1.5 becomes -2, not -1.
        QTest::newRow("Int of negative") << "Int(-1.5)" << whole(-2);
        QTest::newRow("Int of money") << "Int(Value)" << amount("12");
        QTest::newRow("Min") << "Min(3, 1, 2)" << whole(1);
        // Min and Max return the winning argument with its own type: 20 beats 12.50 and stays a
        // plain number, while Min below keeps the Money.
        QTest::newRow("Max money and number") << "Max(Value, 20)" << whole(20);
        QTest::newRow("Min keeps money") << "Min(Value, 13)" << amount("12.50");
        // Text ordering ignores case, so "B" is larger than "a".
        QTest::newRow("Max of texts") << "Max(\"a\", \"B\")" << QVariant("B");
        // Dates
        QTest::newRow("Year of ISO text") << "Year(PurchaseDate)" << whole(2021);
        QTest::newRow("Month of local text") << "Month(USDate)" << whole(3);
        QTest::newRow("Day of text") << "Day(\"2021-03-15T10:30:00\")" << whole(15);
        // A date function on an empty value gives an empty text instead of an error.
        QTest::newRow("empty date") << "Year(Empty)" << QVariant("");
        // Read month first under the default locale, with the two-digit year 21 taken as 2021.
        QTest::newRow("two-digit year") << "Date(\"3/15/21\")" << QVariant(QDate(2021, 3, 15));
        QTest::newRow("FormatDate") << "FormatDate(PurchaseDate, \"dd.MM.yyyy\")" << QVariant("15.03.2021");
        QTest::newRow("FormatDate with names") << "FormatDate(USDate, \"MMMM d, yyyy\")" << QVariant("March 15, 2021");
        // March has 16 days after the 15th, so adding 20 days lands 4 days into April.
        QTest::newRow("date plus days") << "Date(PurchaseDate) + 20" << QVariant(QDate(2021, 4, 4));
        // January 31 + February 28 + 14 more days of March = 73 days.
        QTest::newRow("days between") << "Date(PurchaseDate) - Date(\"2021-01-01\")" << whole(73);
        QTest::newRow("dates compare") << "Date(USDate) = Date(PurchaseDate)" << QVariant(true);
    }
    void values()
    {
        QFETCH(QString, source);
        QFETCH(QVariant, expected);
        // Preset to a non-empty text, so the check below proves that a successful evaluation
        // clears the error.
        QString error = QStringLiteral("not set");
        const QVariant value = evaluated(source, &error);
        QCOMPARE(error, QString());
        QCOMPARE(described(value), described(expected));
    }

    // These rows check that Money arithmetic stays in exact units of 0.0001 where binary doubles
    // would drift.
    void moneyStaysExact_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // One term plus nine more added in the loop makes ten additions of 0.10.
        QString tenTimes = QStringLiteral("[Purchase Price]");
        for (int i = 1; i < 10; ++i)
            tenTimes += QStringLiteral(" + [Purchase Price]");
        QTest::newRow("ten times 0.10") << tenTimes << "1.00";
        QTest::newRow("0.10 times ten") << "[Purchase Price] * 10"
                                        << "1.00";
        // 0.0005 * 0.5 = 0.00025, half a unit, which rounds away from zero to 0.0003. The negative
        // row gives -0.0003.
        QTest::newRow("half a unit up") << "Tiny * 0.5"
                                        << "0.0003";
        QTest::newRow("half a unit down") << "-Tiny * 0.5"
                                          << "-0.0003";
        // Big holds the largest qint64 count of units, so its text shows that maximum with four
        // places.
        QTest::newRow("largest amount") << "Big"
                                        << "922337203685477.5807";
        QTest::newRow("largest less a unit") << "Big - 0.0001"
                                             << "922337203685477.5806";
        // The exact product 92233720368547.75807 rounds to four places as .7581.
        QTest::newRow("largest times a tenth") << "Big * 0.1"
                                               << "92233720368547.7581";
        // Big / 3 truncates to a whole number of units ending …8602; times 3 this is one unit
        // below Big, not Big.
        QTest::newRow("largest divided and back") << "Big / 3 * 3"
                                                  << "922337203685477.5806";
        // Big / Big is the plain number 1, Big * 1 is Big, and Big - Big is zero, printed as 0.00.
        QTest::newRow("largest over itself") << "Big - Big * (Big / Big)"
                                             << "0.00";
        // A multiplier with twenty decimals must not break the exact path; the product still
        // prints as 12.50.
        QTest::newRow("many decimals") << "Value * 1.00000000000000000001"
                                       << "12.50";
    }
    void moneyStaysExact()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QString error;
        const QVariant value = evaluated(source, &error);
        QCOMPARE(error, QString());
        // The result must still be Money, not a number that happens to print the same digits.
        QCOMPARE(value.metaType(), QMetaType::fromType<Money>());
        QCOMPARE(value.value<Money>().toPlainString(), expected);
    }

    // Positions in messages count from 1. A missing piece at the end is reported one past the last
    // character.
    void parseErrors_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // The text is 6 characters long, so the missing ')' is reported at 7.
        QTest::newRow("open parenthesis") << "(1 + 2"
                                          << "Expected ')' at position 7";
        // The position is that of the '4' found where ')' or ',' was expected.
        QTest::newRow("open call") << "Left(Name, 3 4"
                                   << "Expected ')' at position 14";
        QTest::newRow("unknown function") << "1 + Foo(1)"
                                          << "Unknown function Foo at position 5";
        // Argument-count errors point at the function name, not at the parentheses.
        QTest::newRow("If arguments") << "If(True, 1)"
                                      << "If takes 3 arguments at position 1";
        QTest::newRow("Today arguments") << "Today(1)"
                                         << "Today takes no arguments at position 1";
        QTest::newRow("Mid arguments") << "Mid(\"a\")"
                                       << "Mid takes 2 or 3 arguments at position 1";
        QTest::newRow("Min arguments") << "Min(1)"
                                       << "Min takes at least 2 arguments at position 1";
        QTest::newRow("Upper arguments") << "Upper()"
                                         << "Upper takes 1 argument at position 1";
        QTest::newRow("ends early") << "1 +"
                                    << "Expected a value at position 4";
        QTest::newRow("two operators") << "1 + * 2"
                                       << "Expected a value at position 5";
        // And cannot stand as an operand, so the error points at it.
        QTest::newRow("word as value") << "1 + And"
                                       << "Expected a value at position 5";
        QTest::newRow("empty argument") << "Left(Name,)"
                                        << "Expected a value at position 11";
        QTest::newRow("two values") << "1 2"
                                    << "Unexpected '2' at position 3";
        QTest::newRow("extra parenthesis") << "(1))"
                                           << "Unexpected ')' at position 4";
        // Bracketed names cannot be called. Parsing does not check whether Price exists; only the
        // '(' is reported.
        QTest::newRow("call of a bracketed name") << "[Price](1)"
                                                  << "Unexpected '(' at position 8";
        // Points at the opening quote of the unclosed text.
        QTest::newRow("open text") << "Name & \"abc"
                                   << "Missing closing '\"' of the text at position 8";
        QTest::newRow("open brackets") << "[Purchase"
                                       << "Missing ']' after the name at position 1";
        // Brackets holding only blanks count as an empty name.
        QTest::newRow("empty brackets") << "1 + [ ]"
                                        << "Missing name between '[' and ']' at position 5";
        QTest::newRow("stray character") << "1 $ 2"
                                         << "Unexpected character '$' at position 3";
        QTest::newRow("two points") << "1.2.3"
                                    << "Cannot read the number 1.2.3 at position 1";
        // A literal of 1 followed by 400 zeros is already rejected when read, at the position
        // where it starts.
        QTest::newRow("huge number") << "2 * 1" + QString(400, u'0') << "The number is too large at position 5";
        // An empty or blank source gives a message without a position.
        QTest::newRow("empty") << ""
                               << "The expression is empty";
        QTest::newRow("blank") << " \t "
                               << "The expression is empty";
    }
    void parseErrors()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QString error;
        const ReportExpression expression = ReportExpression::parse(source, &error);
        // A failed parse still keeps its source text and lists no references.
        QVERIFY(!expression.isValid());
        QCOMPARE(error, expected);
        QCOMPARE(expression.source(), source);
        QVERIFY(expression.references().isEmpty());
        // Evaluating it tells the same.
        QCOMPARE(expression.evaluate(Row(), &error), QVariant());
        QCOMPARE(error, expected);
    }

    // Nesting is limited to 100 levels and the source to 10000 characters.
    void limits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected"); // the value as text, or the error
        // Builds the open piece repeated depth times, then the inner value, then the close piece
        // repeated depth times.
        const auto nested = [](const QString &open, const QString &inner, const QString &close, int depth) {
            return open.repeated(depth) + inner + close.repeated(depth);
        };
        QTest::newRow("100 parentheses") << nested("(", "1", ")", 100) << "1";
        // The 101st '(' opens one level too many and sits at position 101.
        QTest::newRow("101 parentheses") << nested("(", "1", ")", 101)
                                         << "The expression is nested too deeply at position 101";
        QTest::newRow("minus signs") << nested("-", "1", "", 101)
                                     << "The expression is nested too deeply at position 101";
        // Each "Not " is 4 characters long, so the 101st starts at 4 × 100 + 1 = 401. The Abs( row
        // below works out the same way.
        QTest::newRow("Nots") << nested("Not ", "True", "", 101)
                              << "The expression is nested too deeply at position 401";
        QTest::newRow("calls") << nested("Abs(", "1", ")", 101)
                               << "The expression is nested too deeply at position 401";
        // The depth limit is hit at the 101st '(' before the missing ')' could be reported.
        QTest::newRow("deep and unclosed")
            << QString(5000, u'(') << "The expression is nested too deeply at position 101";
        // 1 plus 4999 pieces of "+1" is 9999 characters and sums to 5000. A flat chain does not
        // count toward the depth limit.
        QTest::newRow("long flat sum") << "1" + QString("+1").repeated(4999) << "5000";
        // 5000 pieces make 10001 characters, one more than allowed.
        QTest::newRow("too long") << "1" + QString("+1").repeated(5000)
                                  << "The expression is longer than 10000 characters";
    }
    void limits()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QString error;
        const QVariant value = evaluated(source, &error);
        // Compares the value as text when there is no error, else the error message, so one column
        // serves both.
        QCOMPARE(error.isEmpty() ? value.toString() : error, expected);
    }

    void evaluationErrors_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Names are only looked up at evaluation, so these sources parse and then fail when
        // evaluated.
        QTest::newRow("unknown name") << "Missing + 1"
                                      << "Unknown field or variable: Missing";
        QTest::newRow("unknown bracketed name") << "[No Such Label]"
                                                << "Unknown field or variable: No Such Label";
        QTest::newRow("division by zero") << "1 / (2 - 2)"
                                          << "Division by zero";
        QTest::newRow("money by zero") << "Value / 0"
                                       << "Division by zero";
        // Value - Value is Money zero, and dividing by it fails like dividing by the number 0.
        QTest::newRow("money by no money") << "Value / (Value - Value)"
                                           << "Division by zero";
        QTest::newRow("text plus number") << "Name + 1"
                                          << "Cannot add a text and a number";
        QTest::newRow("text plus text") << "Name + Name"
                                        << "Cannot add two texts";
        QTest::newRow("text minus number") << "Name - 1"
                                           << "Cannot subtract a number from a text";
        QTest::newRow("money times money") << "Value * Value"
                                           << "Cannot multiply two amounts of money";
        QTest::newRow("number over money") << "2 / Value"
                                           << "Cannot divide a number by an amount of money";
        QTest::newRow("text and number compared") << "Name < 1"
                                                  << "Cannot compare a text and a number";
        QTest::newRow("negated text") << "-Name"
                                      << "Cannot negate a text";
        QTest::newRow("Not of number") << "Not 1"
                                       << "Not needs True or False, not a number";
        QTest::newRow("And of number") << "1 And True"
                                       << "And needs True or False on both sides, not a number";
        QTest::newRow("Or of text") << "False Or Name"
                                    << "Or needs True or False on both sides, not a text";
        QTest::newRow("If of text") << "If(Name, 1, 2)"
                                    << "If needs True or False as its condition, not a text";
        QTest::newRow("negative count") << "Left(Name, -1)"
                                        << "Left needs a whole number of 0 or more as argument 2";
        QTest::newRow("fraction count") << "Right(Name, 1.5)"
                                        << "Right needs a whole number of 0 or more as argument 2";
        QTest::newRow("start before first") << "Mid(Name, 0)"
                                            << "Mid needs a whole number of 1 or more as argument 2";
        QTest::newRow("text no date") << "Year(Name)"
                                      << "Year cannot read \"Blue Vase\" as a date";
        QTest::newRow("number no date") << "FormatDate(5, \"yyyy\")"
                                        << "FormatDate needs a date, not a number";
        QTest::newRow("Round of text") << "Round(Name)"
                                       << "Round needs a number or an amount of money, not a text";
        QTest::newRow("text no number") << "Number(Name)"
                                        << "Number cannot read \"Blue Vase\" as a number";
        // A fraction of a day cannot be added to a date.
        QTest::newRow("half a day") << "Date(PurchaseDate) + 0.5"
                                    << "Only whole days (up to 10,000 years) can be added to a date";
        // One unit above Big overflows the qint64 unit count.
        QTest::newRow("amount too large") << "Big + 0.0001"
                                          << "The amount is too large";
        // 12.50 × 10^15 is about 1.25e16, far above Big's value of about 9.2e14.
        QTest::newRow("amount times too large") << "Value * 1000000000000000"
                                                << "The amount is too large";
        // Each literal of 1 followed by 300 zeros is accepted, but the product 1e600 is beyond the
        // range of a double.
        QTest::newRow("number too large")
            << "1" + QString(300, u'0') + " * 1" + QString(300, u'0') << "The number is too large";
    }
    void evaluationErrors()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QString error;
        const ReportExpression expression = ReportExpression::parse(source, &error);
        // The source must parse; otherwise the parse error is shown as the failure message.
        QVERIFY2(expression.isValid(), qPrintable(error));
        QCOMPARE(expression.evaluate(Row(), &error), QVariant());
        QCOMPARE(error, expected);
    }

    // Only what decides the value is worked out: an unknown name or a division by zero elsewhere
    // does no harm, and fields not needed are not asked for.
    void ifAndLogicStopEarly_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QStringList>("asked");
        // The condition is True, so only Name is looked up and 1 / 0 is never evaluated.
        QTest::newRow("If true") << "If(True, Name, 1 / 0)" << QVariant("Blue Vase") << QStringList{"Name"};
        // Quantity is 3, not 1, so the Missing branch is skipped and only Quantity and Value are
        // asked for.
        QTest::newRow("If false") << "If(Quantity = 1, Missing, Value)" << amount("12.50")
                                  << QStringList{"Quantity", "Value"};
        QTest::newRow("And") << "False And Missing" << QVariant(false) << QStringList();
        // LimitedEdition is true, so both later terms of the Or chain are skipped.
        QTest::newRow("Or") << "LimitedEdition Or 1 / 0 = 1 Or Missing" << QVariant(true)
                            << QStringList{"LimitedEdition"};
    }
    void ifAndLogicStopEarly()
    {
        QFETCH(QString, source);
        QFETCH(QVariant, expected);
        QFETCH(QStringList, asked);
        // A named Row is passed in so its asked list can be read after the evaluation.
        Row row;
        QString error;
        const QVariant value = evaluated(source, &error, row);
        QCOMPARE(error, QString());
        QCOMPARE(described(value), described(expected));
        QCOMPARE(row.asked, asked);
    }

    void references()
    {
        const ReportExpression e =
            ReportExpression::parse("If([Purchase Price] > Value, Name & name & \"Text\", PageNumber) + Len([Or])");
        // References keep the order of first use and drop a repeat that differs only in case. They
        // strip brackets, include variables, and leave out text literals and function names.
        QCOMPARE(e.references(), (QStringList{"Purchase Price", "Value", "Name", "PageNumber", "Or"}));
        QVERIFY(ReportExpression::parse("Today() + 1").references().isEmpty());
    }

    void copiesAndEmptyExpression()
    {
        QString error;
        // A default-built expression is invalid and reports the empty-expression message when
        // evaluated.
        const ReportExpression none;
        QVERIFY(!none.isValid());
        QCOMPARE(none.evaluate(Row(), &error), QVariant());
        QCOMPARE(error, QStringLiteral("The expression is empty"));

        // The original goes out of scope before the copy is used, so the copy must not depend on
        // it.
        ReportExpression copy;
        {
            const ReportExpression original = ReportExpression::parse("Quantity * 2");
            copy = original;
        }
        QVERIFY(copy.isValid());
        QCOMPARE(copy.source(), QStringLiteral("Quantity * 2"));
        Row row;
        // With Quantity changed to 5, the copied expression gives 5 * 2 = 10.
        row.fields["Quantity"] = 5;
        QCOMPARE(copy.evaluate(row, &error), whole(10));
        QCOMPARE(error, QString());
    }

    void todayAndNow()
    {
        // Taken before evaluating, so Today() can be bounded on both sides even if midnight passes
        // during the test.
        const QDate before = QDate::currentDate();
        QString error;
        const QVariant today = evaluated("Today()", &error);
        const QVariant now = evaluated("Now()", &error);
        QCOMPARE(error, QString());
        QCOMPARE(today.metaType(), QMetaType::fromType<QDate>());
        QVERIFY(today.toDate() >= before && today.toDate() <= QDate::currentDate());
        QCOMPARE(now.metaType(), QMetaType::fromType<QDateTime>());
        QVERIFY(now.toDateTime().date() >= before);
        // If a new year starts between the Now() and Today() calls, the later Today() falls in
        // January and the Or keeps the result true.
        QCOMPARE(evaluated("Year(Now()) = Year(Today()) Or Month(Today()) = 1", &error), QVariant(true));
    }

    // Random token soup, broken valid expressions and every prefix of them: parsing and evaluating
    // never crash nor hang, every fault has a message, and positions lie inside the text.
    void hostileInput()
    {
        // Pieces include unbalanced fragments, such as a lone quote, '[' or "If(", and operator
        // words, so the random joins reach most error paths.
        static const QStringList pieces = {
            "1",      "0",     "2.5",   ".5",          "\"t\"",   "\"",      "[",       "]",     "[Purchase Price]",
            "Name",   "Value", "Big",   "Empty",       "Missing", "True",    "False",   "And",   "Or",
            "Not",    "(",     ")",     ",",           "+",       "-",       "*",       "/",     "&",
            "=",      "<>",    "<",     "<=",          ">",       ">=",      "If(",     "Left(", "Mid(",
            "Round(", "Min(",  "Year(", "FormatDate(", "Text(",   "Number(", "Today()", " ",     "$",
            "日",     "1e5"};
        // Single characters inserted by the mutation loop, covering the operators, digits, a
        // point, letters, a non-ASCII letter and a line break.
        static const QString characters = QStringLiteral("()[]\",+-*/&=<>.019 aZ_ä\n");
        // A fixed seed makes every run test the same inputs, so a failure can be reproduced.
        QRandomGenerator random(20261212);
        // Takes the number after "at position" at the end of a message. Messages without a
        // position are skipped.
        const QRegularExpression position(QStringLiteral("at position (\\d+)$"));
        const Row row;
        int evaluatedCount = 0;
        // Parse validity must match an empty error. A reported position may be one past the end.
        // Evaluation must give an invalid value exactly when it sets an error.
        const auto check = [&](const QString &source) {
            QString error;
            const ReportExpression expression = ReportExpression::parse(source, &error);
            QCOMPARE(expression.isValid(), error.isEmpty());
            if (!expression.isValid()) {
                const auto match = position.match(error);
                if (match.hasMatch())
                    QVERIFY2(match.captured(1).toInt() >= 1 && match.captured(1).toInt() <= source.size() + 1,
                             qPrintable(source + " -> " + error));
                return;
            }
            const QVariant value = expression.evaluate(row, &error);
            QVERIFY2(value.isValid() == error.isEmpty(), qPrintable(source + " -> " + error));
            evaluatedCount += value.isValid() ? 1 : 0;
        };
        for (int i = 0; i < 3000; ++i) {
            QString source;
            // bounded() excludes its upper limit, so each source joins 1 to 29 pieces.
            const int count = random.bounded(1, 30);
            for (int k = 0; k < count; ++k)
                source += pieces.at(random.bounded(pieces.size()));
            check(source);
        }
        for (int i = 0; i < 3000; ++i) {
            QString source = Samples.at(random.bounded(Samples.size()));
            // Applies one to three changes to a valid sample: deleting 1 to 5 characters,
            // inserting one character, or copying a slice of up to 11 characters back into the
            // text.
            for (int m = random.bounded(1, 4); m > 0; --m) {
                const int at = random.bounded(source.size() + 1);
                switch (random.bounded(3)) {
                case 0:
                    source.remove(at, random.bounded(1, 6));
                    break;
                case 1:
                    source.insert(at, characters.at(random.bounded(characters.size())));
                    break;
                default:
                    source.insert(at, source.mid(random.bounded(source.size()), random.bounded(1, 12)));
                    break;
                }
            }
            check(source);
        }
        // Every prefix of each sample, from empty to complete, must fail cleanly or evaluate.
        for (const QString &sample : Samples) {
            for (int length = 0; length <= sample.size(); ++length)
                check(sample.left(length));
        }
        QVERIFY(evaluatedCount > 100); // the input reaches the evaluation too
    }
};

// Runs the test class without a GUI application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReportExpression)
#include "TestReportExpression.moc"
