// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ExportMoneyFormat.h"
#include "exchange/ImportValues.h"
#include "store/MoneyParser.h"

#include <QRandomGenerator>
#include <QTest>

class TestExportMoneyFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void text_data();
    void text();
    void readsBackExactly_data();
    void readsBackExactly();
};

void TestExportMoneyFormat::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// readsBackExactly changes the default locale for each row. Resetting it here keeps later tests in
// en_US.
void TestExportMoneyFormat::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestExportMoneyFormat::text_data()
{
    // In en_US, amounts that fit are written as currency text, with negatives in parentheses.
    // Amounts with decimals beyond cents, or above 999999999999.99, are written as plain numbers
    // with no symbol or grouping. For example, 1000000000000 gives "1000000000000.00".
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << "0"
                          << "$0.00";
    QTest::newRow("two decimals") << "12.5"
                                  << "$12.50";
    QTest::newRow("thousands") << "1234.5"
                               << "$1,234.50";
    QTest::newRow("negative") << "-5.25"
                              << "($5.25)";
    QTest::newRow("largest with currency text") << "999999999999.99"
                                                << "$999,999,999,999.99";
    QTest::newRow("tenth of a cent, plain") << "0.001"
                                            << "0.001";
    QTest::newRow("tiny, plain") << "0.0001"
                                 << "0.0001";
    QTest::newRow("negative tiny, plain") << "-0.0001"
                                          << "-0.0001";
    QTest::newRow("four decimals, plain") << "-1234.5678"
                                          << "-1234.5678";
    QTest::newRow("too large for currency text, plain") << "1000000000000"
                                                        << "1000000000000.00";
    QTest::newRow("largest amount, plain") << "92233720368547.75"
                                           << "92233720368547.75";
}

void TestExportMoneyFormat::text()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QCOMPARE(ExportMoneyFormat().text(Money::fromText(amount).value()), expected);
}

void TestExportMoneyFormat::readsBackExactly_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("en_IN") << QLocale(QLocale::English, QLocale::India);
    QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

// Every amount the export writes, in any locale, reads back as the same amount, by the import's
// parser and by a parser made for the one value.
void TestExportMoneyFormat::readsBackExactly()
{
    QFETCH(QLocale, locale);
    // The format and the parser are built after setDefault, so both see this row's locale.
    QLocale::setDefault(locale);
    const ExportMoneyFormat format;
    const MoneyParser parser;
    QRandomGenerator random(77);
    // Fixed edge values come first: zero, ±1, round hundreds, a value near the largest amount, and
    // the exporter's own Limit.
    QList<qint64> units{0, 1, -1, 50, 100, -100, 12345600, Q_INT64_C(9223372036854775) * 100, ExportMoneyFormat::Limit};
    for (int i = 0; i < 2000; ++i) {
        // 1 to 17 random digits, so magnitudes are spread from single units up to about 10^17.
        const int digits = random.bounded(1, 18);
        qint64 value = 0;
        for (int d = 0; d < digits; ++d)
            value = value * 10 + random.bounded(10);
        // A third of the values are cut to a multiple of 100 units, so their last two digits are
        // zero.
        if (random.bounded(3) == 0)
            value -= value % 100;
        units.append(random.bounded(2) ? -value : value);
    }
    for (const qint64 u : units) {
        const Money amount = Money::fromUnits(u);
        const QString written = format.text(amount);
        // Each written text must read back exactly, once with the parser built for this locale and
        // once through the import's default path with no parser given.
        QCOMPARE(ImportValues::money(written, &parser), std::optional<Money>(amount));
        QCOMPARE(ImportValues::money(written), std::optional<Money>(amount));
    }
}

QTEST_GUILESS_MAIN(TestExportMoneyFormat)
#include "TestExportMoneyFormat.moc"
