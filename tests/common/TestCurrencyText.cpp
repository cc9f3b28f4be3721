/*
 * Checks CurrencyText against Money::toCurrencyString and MoneyParser across several locales,
 * using thousands of random whole-cent amounts. In each locale where CurrencyText reports
 * usable(), its text must equal toCurrencyString's text exactly. In every locale, usable or not,
 * MoneyParser must read that text back to the same Money. The fits rows mark which unit counts
 * CurrencyText accepts: multiples of 100 strictly between -Limit and Limit.
 */
#include "common/CurrencyText.h"
#include "store/MoneyParser.h"

#include <QRandomGenerator>
#include <QTest>

class TestCurrencyText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void writesAndReadsAsTheLocaleDoes_data();
    void writesAndReadsAsTheLocaleDoes();
    void fits_data();
    void fits();
};

namespace {

// Whole-cent amounts of every size up to the limit, both signs.
QList<Money> amounts()
{
    QRandomGenerator random(2024);
    // Zero, one cent of either sign, and the largest amount that fits (Limit - 100) of either sign
    // come before the random ones.
    QList<Money> list{Money(), Money::fromUnits(100), Money::fromUnits(-100),
                      Money::fromUnits(CurrencyText::Limit - 100), Money::fromUnits(-(CurrencyText::Limit - 100))};
    for (int i = 0; i < 3000; ++i) {
        // Between 1 and 14 random digits of cents, so the amounts cover many sizes; each is
        // multiplied by 100 into units.
        const int digits = random.bounded(1, 15);
        qint64 cents = 0;
        for (int d = 0; d < digits; ++d)
            cents = cents * 10 + random.bounded(10);
        // The sign is random; 0 cents gives zero either way.
        list.append(Money::fromUnits((random.bounded(2) ? -cents : cents) * 100));
    }
    return list;
}

} // namespace

void TestCurrencyText::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCurrencyText::writesAndReadsAsTheLocaleDoes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("mustBeUsable");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << true;
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland) << true;
    QTest::newRow("da_DK") << QLocale(QLocale::Danish, QLocale::Denmark) << true;
    QTest::newRow("nl_NL") << QLocale(QLocale::Dutch, QLocale::Netherlands) << true;
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << true;
    // Grouping by two and other digits: the form may not be learned.
    QTest::newRow("en_IN") << QLocale(QLocale::English, QLocale::India) << false;
    QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt) << false;
}

// Whatever it writes is Money::toCurrencyString's text, and the locale's parser reads the amount
// back (in every locale, the form learned or not).
void TestCurrencyText::writesAndReadsAsTheLocaleDoes()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, mustBeUsable);

    // Set as the default for the loop, then put back to US English at the end.
    QLocale::setDefault(locale);
    const CurrencyText currency(locale);
    const MoneyParser parser(locale);
    // For rows marked false, usable() is not required; the text is compared only if it turns out
    // usable anyway.
    if (mustBeUsable)
        QVERIFY(currency.usable());
    for (const Money amount : amounts()) {
        const QString expected = amount.toCurrencyString(locale);
        if (currency.usable())
            QCOMPARE(currency.text(amount), expected);
        // Reading the text back is checked in every locale, whether or not the form was learned.
        QCOMPARE(parser.amount(expected), std::optional<Money>(amount));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCurrencyText::fits_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<bool>("fits");

    QTest::newRow("whole cents") << qint64(12500) << true;
    // 12501 units is not a multiple of 100, so it is not a whole number of cents.
    QTest::newRow("part of a cent") << qint64(12501) << false;
    QTest::newRow("tenth of a cent") << qint64(-10) << false;
    QTest::newRow("largest") << CurrencyText::Limit - 100 << true;
    // Limit itself is out of range, as is -Limit; Limit - 100 is the largest value that fits.
    QTest::newRow("limit") << CurrencyText::Limit << false;
    QTest::newRow("negative limit") << -CurrencyText::Limit << false;
}

void TestCurrencyText::fits()
{
    QFETCH(qint64, units);
    QFETCH(bool, fits);
    QCOMPARE(CurrencyText::fits(Money::fromUnits(units)), fits);
}

QTEST_GUILESS_MAIN(TestCurrencyText)
#include "TestCurrencyText.moc"
