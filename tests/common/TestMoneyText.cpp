// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MoneyText.h"

#include <QTest>

// This declaration lets the enum be used as a QTest data column and compared with QCOMPARE.
Q_DECLARE_METATYPE(MoneyText::Validity)

class TestMoneyText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void readsBackExactly_data();
    void readsBackExactly();
    void parse_data();
    void parse();
    void validate_data();
    void validate();
};

// Units are ten-thousandths of the currency unit: 125000 is 12.50. The largest amount has 13 whole
// digits and 4 decimals, which is the longest text that validate accepts.
void TestMoneyText::readsBackExactly_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("units");
    const QList<QLocale> locales = {
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Danish, QLocale::Denmark)};
    const QList<qint64> amounts = {0, 1, 125000, -52500, 12345678, -1, 99999999999999999};
    for (const QLocale &locale : locales)
        for (const qint64 units : amounts)
            QTest::addRow("%s %lld", qPrintable(locale.name()), units) << locale << units;
}

void TestMoneyText::readsBackExactly()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, units);
    // Exact decimals write all the places the amount needs, so parsing the text must give back the
    // same units.
    const QString text = Money::fromUnits(units).toCurrencyString(locale, Money::Decimals::Exact);
    QCOMPARE(MoneyText::validate(text, locale), MoneyText::Validity::Acceptable);
    const std::optional<Money> back = MoneyText::parse(text, locale);
    QVERIFY2(back.has_value(), qPrintable(text));
    QCOMPARE(back->units(), units);
}

void TestMoneyText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    // Text with no digits at all, such as blanks, a lone symbol or a lone sign, parses as zero
    // rather than failing.
    QTest::newRow("empty is zero") << "" << true << qint64(0);
    QTest::newRow("blanks are zero") << "   " << true << qint64(0);
    QTest::newRow("symbol alone is zero") << "$" << true << qint64(0);
    QTest::newRow("sign alone is zero") << "-" << true << qint64(0);
    QTest::newRow("plain") << "12.5" << true << qint64(125000);
    QTest::newRow("leading point") << ".25" << true << qint64(2500);
    QTest::newRow("currency text") << "$1,234.50" << true << qint64(12345000);
    // Grouping separators are dropped wherever they stand: "1,23,4" reads as 1234, which is
    // 12340000 units.
    QTest::newRow("misplaced separators") << "1,23,4" << true << qint64(12340000);
    QTest::newRow("above 99,999.99") << "250000" << true << qint64(2500000000);
    QTest::newRow("minus") << "-$5.25" << true << qint64(-52500);
    // Parentheses mark a negative amount, just as a leading minus does.
    QTest::newRow("parentheses") << "($5.25)" << true << qint64(-52500);
    QTest::newRow("four decimals") << "0.0001" << true << qint64(1);
    QTest::newRow("five decimals") << "1.23456" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    QTest::newRow("two signs") << "--5" << false << qint64(0);
    // Fourteen whole digits are one more than the 13 that are allowed.
    QTest::newRow("too many digits") << "12345678901234" << false << qint64(0);
}

void TestMoneyText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, units);
    // With no locale given, parsing uses the default locale, which initTestCase sets to US
    // English.
    const std::optional<Money> amount = MoneyText::parse(text);
    QCOMPARE(amount.has_value(), valid);
    if (valid)
        QCOMPARE(amount->units(), units);
}

// Intermediate marks text that typing could still make valid. A lone "-" or "$" parses as zero but
// validates only as Intermediate.
void TestMoneyText::validate_data()
{
    using V = MoneyText::Validity;
    QTest::addColumn<QString>("text");
    QTest::addColumn<MoneyText::Validity>("expected");
    QTest::newRow("empty") << "" << V::Acceptable;
    QTest::newRow("digits") << "12" << V::Acceptable;
    QTest::newRow("trailing point") << "12." << V::Acceptable;
    QTest::newRow("thirteen digits") << "1234567890123" << V::Acceptable;
    QTest::newRow("sign being typed") << "-" << V::Intermediate;
    QTest::newRow("open parenthesis") << "(5" << V::Intermediate;
    QTest::newRow("symbol being typed") << "$" << V::Intermediate;
    QTest::newRow("fifth decimal") << "1.00001" << V::Invalid;
    QTest::newRow("letter") << "1x" << V::Invalid;
    QTest::newRow("fourteen digits") << "12345678901234" << V::Invalid;
    QTest::newRow("close without open") << "5)" << V::Invalid;
}

void TestMoneyText::validate()
{
    QFETCH(QString, text);
    QFETCH(MoneyText::Validity, expected);
    QCOMPARE(MoneyText::validate(text), expected);
}

QTEST_GUILESS_MAIN(TestMoneyText)
#include "TestMoneyText.moc"
