// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MoneyParser.h"

#include <QTest>

// Qt Test class for MoneyParser: reading plain amounts and locale currency text into Money, and
// the status it gives for empty, invalid, unfinished and too-large text.
class TestMoneyParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void readsLocaleCurrencyText_data();
    void readsLocaleCurrencyText();
    void plainReaderTakesOnlyPlainAmounts_data();
    void plainReaderTakesOnlyPlainAmounts();
};

namespace {

// File-scope locales shared by the data functions below.
const QLocale UsEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale Danish(QLocale::Danish, QLocale::Denmark);
const QLocale French(QLocale::French, QLocale::France);
const QLocale Swiss(QLocale::German, QLocale::Switzerland);

// expected: the plain amount, or what the text is when it is none.
void AddRow(const char *name, const QLocale &locale, const char *text, const char *expected)
{
    // Read as UTF-8 because rows hold characters such as €, ’ and narrow no-break spaces.
    QTest::newRow(name) << locale << QString::fromUtf8(text) << QString::fromUtf8(expected);
}

// Turns each Result into one string, so a single expected column covers every status. An
// unfinished result also shows its partial amount.
QString describe(const MoneyParser::Result &result)
{
    switch (result.status) {
    case MoneyParser::Status::Amount:
        return result.amount.toPlainString();
    case MoneyParser::Status::Empty:
        return QStringLiteral("empty");
    case MoneyParser::Status::Unfinished:
        return QStringLiteral("unfinished ") + result.amount.toPlainString();
    case MoneyParser::Status::Invalid:
        return QStringLiteral("invalid");
    case MoneyParser::Status::TooLarge:
        return QStringLiteral("too large");
    }
    // Reached only for a status outside the five cases, and the empty string matches no expected
    // row.
    return {};
}

} // namespace

void TestMoneyParser::read_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Plain amounts.
    AddRow("whole", UsEnglish, "12", "12.00");
    AddRow("cents", UsEnglish, "12.5", "12.50");
    AddRow("leading point", UsEnglish, ".25", "0.25");
    AddRow("trailing point", UsEnglish, "12.", "12.00");
    AddRow("blanks around", UsEnglish, "  7.5  ", "7.50");
    AddRow("plus", UsEnglish, "+3", "3.00");
    // Currency text of the locale, and signs.
    AddRow("currency text", UsEnglish, "$1,234.50", "1234.50");
    AddRow("grouped millions", UsEnglish, "$1,234,567.89", "1234567.89");
    AddRow("zero", UsEnglish, "$0.00", "0.00");
    AddRow("minus", UsEnglish, "-5.25", "-5.25");
    AddRow("minus before symbol", UsEnglish, "-$1,234.56", "-1234.56");
    AddRow("trailing minus", UsEnglish, "5.25-", "-5.25");
    // Parentheses, a leading minus and a trailing minus all mean negative.
    AddRow("parentheses, the locale's negative form", UsEnglish, "($5.25)", "-5.25");
    AddRow("parentheses without symbol", UsEnglish, "(5.25)", "-5.25");
    // A negative zero reads as plain 0.00 with no sign.
    AddRow("negative zero", UsEnglish, "($0.00)", "0.00");
    AddRow("minus zero", UsEnglish, "-0.00", "0.00");
    // The locale's own ISO code is accepted, and so is a foreign sign such as €, but a foreign
    // code (row 492) is invalid.
    AddRow("iso code", UsEnglish, "USD 12.00", "12.00");
    AddRow("other currency sign", UsEnglish, "€5", "5.00");
    AddRow("blank after symbol", UsEnglish, "$ 1.00", "1.00");
    // Thousands separators stand anywhere.
    AddRow("no separator", UsEnglish, "$1234.50", "1234.50");
    // Group separators are ignored wherever they stand, so "1,23,4" reads as 1234.
    AddRow("misplaced separators", UsEnglish, "1,23,4", "1234.00");
    AddRow("separator first", UsEnglish, "$,123.45", "123.45");
    // Four decimals; the fifth rounds half away from zero.
    AddRow("four decimals", UsEnglish, "0.0001", "0.0001");
    AddRow("fifth rounds up", UsEnglish, "1.23455", "1.2346");
    AddRow("fifth rounds down", UsEnglish, "1.23454", "1.2345");
    // Only the fifth decimal decides: 0.000049999 has 4 there, so it rounds down to 0 whatever
    // follows.
    AddRow("only the fifth decides", UsEnglish, "0.000049999", "0.00");
    AddRow("negative half away from zero", UsEnglish, "-0.00005", "-0.0001");
    // 0.99995 rounds its fifth decimal up to 1.0000, even inside currency text.
    AddRow("currency text rounds", UsEnglish, "$0.99995", "1.00");
    // Other locales: their currency text, and plain amounts from a file.
    AddRow("de: currency text", German, "1.234,50 €", "1234.50");
    AddRow("de: negative currency text", German, "-1.234,50 €", "-1234.50");
    // The German reader also takes a point as the decimal mark in a plain file amount, yet reads
    // "1.234.567" as groups.
    AddRow("de: plain amount from a file", German, "1234.50", "1234.50");
    AddRow("de: grouped the point's way", German, "1,234.50", "1234.50");
    AddRow("de: groups of a large amount", German, "1.234.567", "1234567.00");
    AddRow("de: whole", German, "12", "12.00");
    AddRow("da: symbol with a point", Danish, "1.234,50 kr.", "1234.50");
    AddRow("da: iso code", Danish, "DKK 0,05", "0.05");
    AddRow("fr: narrow blank between groups", French, "1\u202f234,50\u00a0€", "1234.50");
    // Swiss text uses ’ between groups and puts the sign after the code.
    AddRow("ch: apostrophe between groups", Swiss, "CHF-1’234.50", "-1234.50");
    // No amount.
    AddRow("empty", UsEnglish, "", "empty");
    AddRow("blanks", UsEnglish, "   ", "empty");
    // A symbol, sign or point with no digits counts as empty, not invalid.
    AddRow("symbol alone", UsEnglish, "$", "empty");
    AddRow("sign alone", UsEnglish, "-", "empty");
    AddRow("point alone", UsEnglish, "$.", "empty");
    AddRow("letters", UsEnglish, "abc", "invalid");
    AddRow("letter after digits", UsEnglish, "12a", "invalid");
    AddRow("another currency's code", UsEnglish, "EUR 5", "invalid");
    AddRow("two points", UsEnglish, "1.2.3", "invalid");
    AddRow("two signs", UsEnglish, "--5", "invalid");
    AddRow("sign and parentheses", UsEnglish, "-($5)", "invalid");
    AddRow("close without open", UsEnglish, "5)", "invalid");
    AddRow("open after digits", UsEnglish, "5(3)", "invalid");
    AddRow("digits after close", UsEnglish, "(5)3", "invalid");
    // An unclosed parenthesis is unfinished, carrying the amount read so far, -5.00.
    AddRow("open without close", UsEnglish, "(5", "unfinished -5.00");
    // Too many digits gives its own status rather than invalid.
    AddRow("too large", UsEnglish, "123456789012345678901", "too large");
    AddRow("too large as currency", UsEnglish, "$99,999,999,999,999,999,999.00", "too large");
    AddRow("largest", UsEnglish, "92233720368547.75", "92233720368547.75");
}

void TestMoneyParser::read()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A new parser for each row's locale.
    QCOMPARE(describe(MoneyParser(locale).read(text)), expected);
}

// Whatever a locale writes as a currency amount reads back as the same amount, as far as the
// locale's currency decimals show it.
void TestMoneyParser::readsLocaleCurrencyText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("units");

    const QList<QLocale> locales = {UsEnglish,
                                    QLocale(QLocale::English, QLocale::UnitedKingdom),
                                    German,
                                    French,
                                    Swiss,
                                    Danish,
                                    QLocale(QLocale::Swedish, QLocale::Sweden),
                                    QLocale(QLocale::Dutch, QLocale::Netherlands),
                                    QLocale(QLocale::Japanese, QLocale::Japan),
                                    QLocale(QLocale::Portuguese, QLocale::Brazil)};
    for (const QLocale &locale : locales) {
        // The units are 1234567.89, -1234.56, 0.05 (which rounds to zero in yen) and zero.
        for (const qint64 units : {Q_INT64_C(12345678900), Q_INT64_C(-12345600), Q_INT64_C(500), Q_INT64_C(0)})
            QTest::addRow("%s %lld", qPrintable(locale.name()), units) << locale << units;
    }
}

void TestMoneyParser::readsLocaleCurrencyText()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, units);
    const Money amount = Money::fromUnits(units);
    const QString written = amount.toCurrencyString(locale);
    // Currency text drops decimals beyond the currency's, so the expected value is the amount
    // rounded to them.
    QCOMPARE(MoneyParser(locale).amount(written),
             std::optional<Money>(amount.rounded(Money::currencyDecimals(locale))));
}

void TestMoneyParser::plainReaderTakesOnlyPlainAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The plain reader takes only a sign, digits and a point, with blanks around them. Symbols,
    // separators, parentheses, a trailing sign and inner blanks make the text invalid.
    QTest::newRow("plain") << "-1234.5678"
                           << "-1234.5678";
    QTest::newRow("blanks around") << " +5 "
                                   << "5.00";
    QTest::newRow("symbol") << "$5"
                            << "invalid";
    QTest::newRow("thousands separator") << "1,234"
                                         << "invalid";
    QTest::newRow("parentheses") << "(5)"
                                 << "invalid";
    QTest::newRow("trailing sign") << "5-"
                                   << "invalid";
    QTest::newRow("inner blank") << "1 234"
                                 << "invalid";
    QTest::newRow("sign alone") << "-"
                                << "empty";
}

void TestMoneyParser::plainReaderTakesOnlyPlainAmounts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // plain() takes no locale, so these rows carry none.
    QCOMPARE(describe(MoneyParser::plain().read(text)), expected);
}

QTEST_GUILESS_MAIN(TestMoneyParser)
#include "TestMoneyParser.moc"
