// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Money.h"
#include "store/MoneyParser.h"

#include <QRandomGenerator>

#include <QTest>

// Qt Test class for Money: parsing plain text into ten-thousandths, exact sums, and currency text
// checked against QLocale, including values past what a double holds exactly.
class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so that toCurrencyString() without a locale gives dollar text like
    // "$1,234.50" on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void fromText_data();
    void fromText();
    void sumsAreExact();
    void currencyText_data();
    void currencyText();
    void asTheLocaleWritesIt_data();
    void asTheLocaleWritesIt();
    void exactBeyondDoubles_data();
    void exactBeyondDoubles();
    void readsBackInEveryLocale_data();
    void readsBackInEveryLocale();
    void exactDecimals_data();
    void exactDecimals();
};

void TestMoney::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("plain");
    // Units are ten-thousandths: "12" gives 120000 and "1234.50" gives 12345000.
    QTest::newRow("whole") << "12" << true << qint64(120000) << "12.00";
    QTest::newRow("cents") << "1234.50" << true << qint64(12345000) << "1234.50";
    QTest::newRow("four decimals") << "0.1234" << true << qint64(1234) << "0.1234";
    // The fifth decimal rounds half away from zero: 0.00005 gives 1 unit, and -0.00005 gives -1.
    QTest::newRow("fifth rounds up") << "0.00005" << true << qint64(1) << "0.0001";
    // Plain text shows at least two decimals and up to four, as the units need.
    QTest::newRow("fifth rounds down") << "0.00004" << true << qint64(0) << "0.00";
    QTest::newRow("negative half away from zero") << "-0.00005" << true << qint64(-1) << "-0.0001";
    QTest::newRow("negative") << "-5.25" << true << qint64(-52500) << "-5.25";
    QTest::newRow("leading point") << ".5" << true << qint64(5000) << "0.50";
    QTest::newRow("trailing point") << "7." << true << qint64(70000) << "7.00";
    QTest::newRow("blanks around") << "  3.1  " << true << qint64(31000) << "3.10";
    QTest::newRow("large") << "123456789012.99" << true << qint64(1234567890129900) << "123456789012.99";
    QTest::newRow("empty") << "" << false << qint64(0) << "";
    QTest::newRow("letters") << "abc" << false << qint64(0) << "";
    QTest::newRow("two points") << "1.2.3" << false << qint64(0) << "";
    QTest::newRow("sign only") << "-" << false << qint64(0) << "";
    // Twenty digits exceed a qint64 of ten-thousandths, so the text is rejected rather than
    // wrapped.
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0) << "";
}

void TestMoney::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<Money> m = Money::fromText(text);
    QCOMPARE(m.has_value(), valid);
    if (!valid)
        return;
    QTEST(m->units(), "units");
    QTEST(m->toPlainString(), "plain");
    // Plain text must parse back to the same Money.
    QCOMPARE(Money::fromText(m->toPlainString()), m);
}

void TestMoney::sumsAreExact()
{
    // Starts from the default Money, which the first comparison shows to be zero.
    Money sum;
    // Each 0.1 adds exactly 1000 units, so ten of them give 10000 units, which is exactly 1.
    // Summing doubles would miss this.
    for (int i = 0; i < 10; ++i)
        sum += *Money::fromText(QStringLiteral("0.1"));
    QCOMPARE(sum, Money::fromWhole(1));

    Money big;
    for (int i = 0; i < 100000; ++i)
        big += *Money::fromText(QStringLiteral("1234.5678"));
    // 12345678 units times 100000 is 1234567800000 units, which is 123456780.00 and well inside
    // qint64.
    QCOMPARE(big.units(), qint64(12345678) * 100000);
    QCOMPARE(big.toPlainString(), QStringLiteral("123456780.00"));
}

void TestMoney::currencyText_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shown");
    // Currency text rounds to the currency's two decimals, half away from zero: 0.005 shows $0.01,
    // 0.0049 shows $0.00, and US negatives take parentheses.
    QTest::newRow("cents") << "1234.5"
                           << "$1,234.50";
    QTest::newRow("half cent away from zero") << "0.005"
                                              << "$0.01";
    QTest::newRow("below half cent") << "0.0049"
                                     << "$0.00";
    QTest::newRow("negative half cent") << "-0.005"
                                        << "($0.01)";
    QTest::newRow("zero") << "0"
                          << "$0.00";
}

void TestMoney::currencyText()
{
    QFETCH(QString, amount);
    QTEST(Money::fromText(amount)->toCurrencyString(), "shown");
}

void TestMoney::asTheLocaleWritesIt_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("amount");
    for (const char *name : {"en_US", "de_DE", "fr_FR", "ja_JP", "ar_BH", "hi_IN"}) {
        for (const char *amount : {"1234.5", "-5.25", "0.005", "92233720368547.75", "0", "-1234567.875"})
            QTest::addRow("%s %s", name, amount) << QLocale(QString::fromLatin1(name)) << QString::fromLatin1(amount);
    }
}

// For amounts a double holds (or rounds the same way), the text is QLocale's own currency text with
// the locale's currency decimals: two for the dollar, none for the yen, three for the dinar.
void TestMoney::asTheLocaleWritesIt()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, amount);
    const Money money = *Money::fromText(amount);
    // The reference is QLocale formatting the double, so only amounts where a double rounds the
    // same way are listed.
    QCOMPARE(money.toCurrencyString(locale), locale.toCurrencyString(amount.toDouble()));
}

void TestMoney::exactBeyondDoubles_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    const QLocale germany(QLocale::German, QLocale::Germany);
    // The qint64 maximum is 922337203685477.5807, which shows .58 in dollars and 478 in yen
    // because .5807 rounds up.
    QTest::newRow("largest") << us << std::numeric_limits<qint64>::max() << "$922,337,203,685,477.58";
    // The qint64 minimum has no positive counterpart, yet the text shows the same digits as the
    // largest, in parentheses.
    QTest::newRow("smallest") << us << std::numeric_limits<qint64>::min() << "($922,337,203,685,477.58)";
    QTest::newRow("largest, no decimals") << japan << std::numeric_limits<qint64>::max() << "￥922,337,203,685,478";
    // 9007199254740993 is 2^53+1, which no double holds exactly. Times 100 it is
    // 90071992547409.93, and the odd final cent must survive.
    QTest::newRow("odd cent past doubles") << germany << Q_INT64_C(9007199254740993) * 100 << "90.071.992.547.409,93\u00A0€";
    // -25000 units is -2.5 yen. Rounding half away from zero gives -3, written as (￥3).
    QTest::newRow("half a yen rounds away from zero") << japan << qint64(-25000) << "(￥3)";
    // -49 units is -0.0049, which rounds to zero, so no parentheses appear.
    QTest::newRow("nothing left after rounding has no sign") << us << qint64(-49) << "$0.00";
}

void TestMoney::exactBeyondDoubles()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, units);
    QTEST(Money::fromUnits(units).toCurrencyString(locale), "expected");
}

void TestMoney::readsBackInEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const char *name : {"en_US", "en_GB", "de_DE", "fr_FR", "de_CH", "da_DK", "nl_NL", "ja_JP", "en_IN", "ar_EG",
                             "ar_BH", "hi_IN", "es_ES"})
        QTest::newRow(name) << QLocale(QString::fromLatin1(name));
}

// Whatever the formatter writes, the locale's reader reads back as the amount rounded to the locale's
// currency decimals, amounts of every size the reader takes (thirteen whole digits) and both signs.
void TestMoney::readsBackInEveryLocale()
{
    QFETCH(QLocale, locale);
    const MoneyParser parser(locale);
    const int decimals = Money::currencyDecimals(locale);
    // A fixed seed makes any failing amount reproducible.
    QRandomGenerator random(2024);
    // 99999999999999999 units is 9999999999999.9999, thirteen whole digits at the edge of what the
    // reader takes.
    QList<qint64> units{0, 1, -1, 5000, -5000, Q_INT64_C(99999999999999999), -Q_INT64_C(99999999999999999)};
    for (int i = 0; i < 2000; ++i) {
        qint64 value = 0;
        // Draws 1 to 17 random digits, because bounded's upper limit is excluded.
        for (int d = random.bounded(1, 18); d > 0; --d)
            value = value * 10 + random.bounded(10);
        units.append(random.bounded(2) ? -value : value);
    }
    for (const qint64 u : units) {
        const Money amount = Money::fromUnits(u);
        const QString text = amount.toCurrencyString(locale);
        // Default currency text drops decimals beyond the currency's, so it reads back as the
        // rounded amount. Exact text shows all stored decimals, so it reads back unchanged.
        QVERIFY2(parser.amount(text) == std::optional<Money>(amount.rounded(decimals)), qPrintable(text));
        const QString exact = amount.toCurrencyString(locale, Money::Decimals::Exact);
        QVERIFY2(parser.amount(exact) == std::optional<Money>(amount), qPrintable(exact));
    }
}

void TestMoney::exactDecimals_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("zero") << us << qint64(0) << "$0.00";
    QTest::newRow("two decimals shown") << us << qint64(125000) << "$12.50";
    // Exact keeps all four stored decimals, but row 365 shows that it still pads to the currency's
    // two.
    QTest::newRow("four decimals kept") << us << qint64(12345678) << "$1,234.5678";
    QTest::newRow("one ten-thousandth") << us << qint64(1) << "$0.0001";
    // 1234567891200 units is 123456789.12.
    QTest::newRow("beyond the old picture") << us << qint64(1234567891200) << "$123,456,789.12";
    QTest::newRow("negative, as the locale writes it") << us << qint64(-52500) << "($5.25)";
    QTest::newRow("whole yen") << japan << qint64(12340000) << "￥1,234";
    // The yen has no decimals, yet 12345000 units (1234.5) still shows the one stored decimal.
    QTest::newRow("yen with a part") << japan << qint64(12345000) << "￥1,234.5";
}

// An entry field shows every stored decimal, and no fewer than the currency has.
void TestMoney::exactDecimals()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, units);
    QTEST(Money::fromUnits(units).toCurrencyString(locale, Money::Decimals::Exact), "expected");
}

QTEST_GUILESS_MAIN(TestMoney)
#include "TestMoney.moc"
