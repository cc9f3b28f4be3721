// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/MoneyEdit.h"

#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

class TestMoneyEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void typing_data();
    void typing();
    void showsAndGivesBackExactly();
    void enteringSelectsEverything();
    void leavingTidiesTheText();
};

void TestMoneyEdit::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("beeps");
    // Amounts larger than 99,999.99 are accepted, and 1234567.89 is held as 12345678900
    // ten-thousandths.
    QTest::newRow("amount beyond 99,999.99") << "1234567.89"
                                             << "1234567.89" << qint64(12345678900) << 0;
    // Each refused key emits inputRejected once, so the two letters give two.
    QTest::newRow("letters refused") << "12ab3"
                                     << "123" << qint64(1230000) << 2;
    // Up to four decimals are allowed, matching the ten-thousandths the value is held in.
    QTest::newRow("fifth decimal refused") << "1.23456"
                                           << "1.2345" << qint64(12345) << 1;
    QTest::newRow("second point refused") << "1.2.3"
                                          << "1.23" << qint64(12300) << 1;
    // A lone minus sign stays in the text and reads as zero.
    QTest::newRow("sign alone is zero") << "-"
                                        << "-" << qint64(0) << 0;
    QTest::newRow("negative") << "-5.25"
                              << "-5.25" << qint64(-52500) << 0;
}

void TestMoneyEdit::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QFETCH(int, beeps);
    MoneyEdit edit;
    QSignalSpy rejected(&edit, &QLineEdit::inputRejected);
    // A new edit shows "$0.00", so it is cleared before typing.
    edit.clear();
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.value(), Money::fromUnits(units));
    QCOMPARE(rejected.count(), beeps);
}

void TestMoneyEdit::showsAndGivesBackExactly()
{
    MoneyEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("$0.00"));
    // The values include -1 unit and a very large amount, to check that setting and reading back
    // loses nothing.
    for (const qint64 units : {qint64(125000), qint64(12345678), qint64(-1), qint64(99999999999999999)}) {
        edit.setValue(Money::fromUnits(units));
        QCOMPARE(edit.value(), Money::fromUnits(units));
    }
    edit.setValue(Money::fromUnits(125000));
    QCOMPARE(edit.text(), QStringLiteral("$12.50"));
    edit.clear();
    QCOMPARE(edit.value(), Money());
}

void TestMoneyEdit::enteringSelectsEverything()
{
    MoneyEdit edit;
    edit.setValue(Money::fromUnits(12345678));
    edit.deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // Entering the edit selects all of its text, so the next key replaces the old amount, and "7"
    // reads as exactly 7.
    QApplication::sendEvent(&edit, &in);
    QCOMPARE(edit.selectedText(), edit.text());
    QTest::keyClicks(&edit, "7");
    QCOMPARE(edit.value(), Money::fromWhole(7));
}

void TestMoneyEdit::leavingTidiesTheText()
{
    MoneyEdit edit;
    edit.clear();
    QTest::keyClicks(&edit, "1234.5");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving the edit formats the amount with currency sign, thousands separator and two
    // decimals: "1234.5" becomes "$1,234.50".
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(edit.text(), QStringLiteral("$1,234.50"));
    edit.clear();
    // An empty edit shows "$0.00" when left.
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(edit.text(), QStringLiteral("$0.00"));
}

QTEST_MAIN(TestMoneyEdit)
#include "TestMoneyEdit.moc"
