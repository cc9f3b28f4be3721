// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImportValues.h"
#include "store/MoneyParser.h"

#include <QTest>

// Checks the helpers that turn one imported text into a stored value: cutting to a field length,
// reading an amount and reading a yes/no answer.
class TestImportValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void cut_data();
    void cut();
    void money_data();
    void money();
    void yesNo_data();
    void yesNo();
};

void TestImportValues::initTestCase()
{
    // Amounts such as "$1,234.50" and "($5.25)" are read in the US English currency format, so the
    // locale is fixed.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestImportValues::cut_data()
{
    // Lengths count letters as a reader sees them: a surrogate pair, or a letter with its
    // combining accent, counts as one, and no letter is split.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("shorter") << "Mug" << 30 << "Mug";
    QTest::newRow("exactly") << "abc" << 3 << "abc";
    QTest::newRow("longer") << "Inches" << 3 << "Inc";
    QTest::newRow("blanks kept") << " a b " << 4 << " a b";
    // "ab😀" is four UTF-16 units but three letters, so a length of 4 keeps it all. The next row's
    // length of 3 keeps a, b and the emoji, dropping c.
    QTest::newRow("letter of two units kept whole") << "ab😀" << 4 << "ab😀";
    QTest::newRow("letter of two units counts as one") << "ab😀c" << 3 << "ab😀";
    // Twenty emoji are 40 units, more than 30, yet only 20 letters, so nothing is cut.
    QTest::newRow("20 emoji in a field of 30")
        << QString::fromUtf8("😀").repeated(20) << 30 << QString::fromUtf8("😀").repeated(20);
    // P, e with its combining accent, and t make three letters, so the accent stays with its e.
    QTest::newRow("accented letters") << QString::fromUtf8("Pe\u0301tanque") << 3 << QString::fromUtf8("Pe\u0301t");
    QTest::newRow("CJK") << QString::fromUtf8("東京都の古銭") << 3 << QString::fromUtf8("東京都");
    QTest::newRow("empty") << "" << 3 << "";
}

void TestImportValues::cut()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QCOMPARE(ImportValues::cut(text, length), expected);
}

void TestImportValues::money_data()
{
    // Text that reads as no amount gives 0.00. Only an amount too large to hold gives no value at
    // all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // plain amount, or "none"

    QTest::newRow("empty") << ""
                           << "0.00";
    QTest::newRow("blanks") << "   "
                            << "0.00";
    QTest::newRow("plain") << "12.5"
                           << "12.50";
    QTest::newRow("plain negative") << "-5.25"
                                    << "-5.25";
    // Places past the cent are kept rather than rounded away.
    QTest::newRow("plain tiny") << "0.0001"
                                << "0.0001";
    QTest::newRow("currency text") << "$1,234.50"
                                   << "1234.50";
    // Parentheses and a leading minus, before or after the symbol, both make the amount negative.
    QTest::newRow("currency negative") << "($5.25)"
                                       << "-5.25";
    QTest::newRow("minus before symbol") << "-$5.25"
                                         << "-5.25";
    QTest::newRow("grouping off") << "$1234.50"
                                  << "1234.50";
    QTest::newRow("letters") << "abc"
                             << "0.00";
    QTest::newRow("two points") << "1.2.3"
                                << "0.00";
    // An opening parenthesis with no closing one is no negative amount, and the text reads as
    // 0.00.
    QTest::newRow("parenthesis not closed") << "(5"
                                            << "0.00";
    QTest::newRow("blanks around") << " $5.00 "
                                   << "5.00";
    // Twenty-one digits are too large to hold, whether written plainly or in the currency format.
    QTest::newRow("too large") << "123456789012345678901"
                               << "none";
    QTest::newRow("too large as currency") << "$99,999,999,999,999,999,999.00"
                                           << "none";
}

// The import's own parser and a parser made for one value read the same.
void TestImportValues::money()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // "none" stands for no value. Any other expected text is read with Money::fromText, so both
    // sides compare as amounts.
    const std::optional<Money> wanted = expected == u"none" ? std::nullopt : Money::fromText(expected);
    const MoneyParser parser;
    QCOMPARE(ImportValues::money(text), wanted);
    QCOMPARE(ImportValues::money(text, &parser), wanted);
}

void TestImportValues::yesNo_data()
{
    // Blanks and tabs around the answer are ignored, and empty or blank-only text counts as no.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("blank before, as after a comma") << " Yes" << true;
    QTest::newRow("blanks around") << "  true  " << true;
    QTest::newRow("tab before") << "\t1" << true;
    QTest::newRow("blank before no") << " No" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("false") << "false" << false;
}

void TestImportValues::yesNo()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(ImportValues::yesNo(text), expected);
}

QTEST_GUILESS_MAIN(TestImportValues)
#include "TestImportValues.moc"
