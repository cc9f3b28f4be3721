// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextHelpers.h"

#include <QLocale>
#include <QTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void quoting();
    void csvField_data();
    void csvField();
    void stripSingleQuotes_data();
    void stripSingleQuotes();
    void textToBool_data();
    void textToBool();
};

namespace {

// One locale value, set as the default both before the tests and after each one.
const QLocale UsEnglish(QLocale::English, QLocale::UnitedStates);

// A row of a table with a text column and an expected text column.
void AddRow(const char *name, const char *text, const char *expected)
{
    // Both texts are read as UTF-8 and fill the text and expected columns.
    QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
}

} // namespace

void TestTextHelpers::initTestCase()
{
    QLocale::setDefault(UsEnglish);
}

void TestTextHelpers::cleanup()
{
    // Runs after each test, so every test starts in US English even if one changes the default.
    QLocale::setDefault(UsEnglish);
}

void TestTextHelpers::quoting()
{
    QCOMPARE(QuoteSingle(QStringLiteral("Coins")), QStringLiteral("'Coins'"));
    // An empty text still gets both quotes.
    QCOMPARE(QuoteSingle(QString()), QStringLiteral("''"));
    QCOMPARE(QuoteDouble(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    // Neither escapes what is inside.
    QCOMPARE(QuoteSingle(QStringLiteral("a'b")), QStringLiteral("'a'b'"));
    QCOMPARE(QuoteDouble(QStringLiteral("a\"b")), QStringLiteral("\"a\"b\""));
}

void TestTextHelpers::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    AddRow("plain", "Silver dollar", "Silver dollar");
    AddRow("empty", "", "");
    // Leading and trailing blanks alone do not cause quoting.
    AddRow("blanks kept", "  a b  ", "  a b  ");
    AddRow("comma", "Smith, John", "\"Smith, John\"");
    // The quote is doubled and the field wrapped in quotes.
    AddRow("quote doubled", "12\" ruler", "\"12\"\" ruler\"");
    AddRow("comma and quotes", "\"Mint\", boxed", "\"\"\"Mint\"\", boxed\"");
    // Line breaks, LF or CRLF, force quoting and stay inside the field.
    AddRow("line feed", "line 1\nline 2", "\"line 1\nline 2\"");
    AddRow("carriage return", "line 1\r\nline 2", "\"line 1\r\nline 2\"");
    // An apostrophe needs no quoting.
    AddRow("single quote", "O'Brien", "O'Brien");
}

void TestTextHelpers::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CsvField(text), expected);
}

void TestTextHelpers::stripSingleQuotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    AddRow("none", "Stamps", "Stamps");
    // Every apostrophe goes, wherever it stands.
    AddRow("three apostrophes", "'Tom's' coins", "Toms coins");
    // A text of only apostrophes becomes empty.
    AddRow("only quotes", "'''", "");
    AddRow("double quotes stay", "\"x\" 'y'", "\"x\" y");
}

void TestTextHelpers::stripSingleQuotes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripSingleQuotes(text), expected);
}

void TestTextHelpers::textToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // The rows pin the result to the first character: y, t or 1 in either case gives true, so "10"
    // and "Y " are true while " yes" is not.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "  " << false;
    QTest::newRow("leading blank") << " yes" << false;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("t") << "t" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("Y with trailing blank") << "Y " << true;
    QTest::newRow("no") << "no" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("x") << "x" << false;
    QTest::newRow("10 starts with 1") << "10" << true;
}

void TestTextHelpers::textToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(TextToBool(text), expected);
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "TestTextHelpers.moc"
