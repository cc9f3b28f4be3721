// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartSlices.h"
#include "statistics/StatisticsFixture.h"
#include "statistics/StatisticsQuery.h"
#include <QSqlQuery>
#include <QTest>

using StatisticsChoice::Grouping;
using StatisticsChoice::Measure;

// The counts and totals come from the database exactly, grouped as the program's filters compare,
// and each group's filter finds exactly the group's items.
class TestStatisticsQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixed locale makes currency text such as "$3.00" in the chart test independent of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void summary_data();
    void summary();
    void groups_data();
    void groups();
    void groupFiltersFindTheirItems_data();
    void groupFiltersFindTheirItems();
    void totalsBeyondSixtyFourBitsFail();
    void percentages_data();
    void percentages();
    void chartKeepsTheTwelveLargest();
    void groupingsByLabelOrKey_data();
    void groupingsByLabelOrKey();
};

namespace {

QString described(const StatisticsTotals &t)
{
    // Joins the count and the four amounts with "|", so a whole row compares as one string and a
    // mismatch prints every field.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(t.count)
        .arg(t.retail.toPlainString(), t.purchase.toPlainString(), t.current.toPlainString(),
             t.insured.toPlainString());
}

QStringList described(const StatisticsGroups &groups)
{
    QStringList lines;
    for (const StatisticsGroup &g : groups)
        lines.append(g.name() + u'|' + described(g.totals) +
                     (g.cumulativePurchase.isZero() ? QString() : u'|' + g.cumulativePurchase.toPlainString()));
    return lines;
}

} // namespace

void TestStatisticsQuery::summary_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one collection") << "Coins"
                                    << "4|10.0001|90000000000002.5001|90000000000009.00|3.00";
    // The collection name matches regardless of letter case.
    QTest::newRow("letter case of the name") << "coins"
                                             << "4|10.0001|90000000000002.5001|90000000000009.00|3.00";
    // An empty name sums every collection; the fifth item lies outside Coins.
    QTest::newRow("all collections") << ""
                                     << "5|10.0001|90000000000003.5001|90000000000009.00|3.00";
    QTest::newRow("no items") << "Empty"
                              << "0|0.00|0.00|0.00|0.00";
    // An unknown collection is not an error and gives zero totals, just like an empty one.
    QTest::newRow("unknown collection") << "None"
                                        << "0|0.00|0.00|0.00|0.00";
}

void TestStatisticsQuery::summary()
{
    QFETCH(QString, collection);
    QFETCH(QString, expected);
    // A fresh fixture for each row means every expectation reads the same data.
    StatisticsFixture f;
    QString error;
    // On failure summary returns an empty result and fills in the error text, which QVERIFY2 then
    // prints.
    const auto totals = StatisticsQuery(f.db.dm().database(), collection).summary(&error);
    QVERIFY2(totals, qPrintable(error));
    QCOMPARE(described(*totals), expected);
}

void TestStatisticsQuery::groups_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QStringList>("expected");
    // "(none)" sorts first in a manufacturer grouping but last in the year groupings below.
    QTest::newRow("maker, case folded, accents, none first")
        << "Coins"
        << "Manufacturer"
        << QStringList{"(none)|1|0.00|0.00|0.00|0.00",
                       QString::fromUtf8("Émile & Söhne|1|0.00|90000000000000.0001|90000000000000.50|0.00"),
                       "Mint|2|10.0001|2.50|8.50|3.00"};
    // Mint takes in the Stamps item: 3 items, with 2.50 + 1.00 = 3.50 purchased.
    QTest::newRow("maker over all collections")
        << ""
        << "Manufacturer"
        << QStringList{"(none)|1|0.00|0.00|0.00|0.00",
                       QString::fromUtf8("Émile & Söhne|1|0.00|90000000000000.0001|90000000000000.50|0.00"),
                       "Mint|3|10.0001|3.50|8.50|3.00"};
    // Purchase amounts may be negative and are summed as they stand.
    QTest::newRow("location") << "Coins"
                              << "Location"
                              << QStringList{"(none)|1|0.00|-2.50|1.00|3.00",
                                             "Safe|3|10.0001|90000000000005.0001|90000000000008.00|0.00"};
    // The last field of each year is the running purchase total: 90000000000005.0001 + (−2.50) =
    // 90000000000002.5001.
    QTest::newRow("years of purchase, cumulative")
        << "Coins"
        << "purchase-year"
        << QStringList{"1998|2|10.0001|90000000000005.0001|90000000000008.00|0.00|90000000000005.0001",
                       "2001|1|0.00|-2.50|1.00|3.00|90000000000002.5001", "(none)|1|0.00|0.00|0.00|0.00"};
    // Every item without a value date falls into a single "(none)" group.
    QTest::newRow("years of value") << "Coins"
                                    << "value-year"
                                    << QStringList{"2020|1|0.00|0.00|0.00|0.00",
                                                   "(none)|3|10.0001|90000000000002.5001|90000000000009.00|3.00"};
    QTest::newRow("collections") << ""
                                 << "collection"
                                 << QStringList{"Coins|4|10.0001|90000000000002.5001|90000000000009.00|3.00",
                                                "Stamps|1|0.00|1.00|0.00|0.00"};
    // A collection without items yields an empty list, not a failure.
    QTest::newRow("collection without items") << "Empty"
                                              << "Manufacturer" << QStringList{};
}

void TestStatisticsQuery::groups()
{
    QFETCH(QString, collection);
    QFETCH(QString, grouping);
    QFETCH(QStringList, expected);
    StatisticsFixture f;
    QString error;
    const auto groups =
        StatisticsQuery(f.db.dm().database(), collection).groups(*StatisticsChoice::groupingOf(grouping, {}), &error);
    QVERIFY2(groups, qPrintable(error));
    QCOMPARE(described(*groups), expected);
}

void TestStatisticsQuery::groupFiltersFindTheirItems_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QStringList>("expected"); // the names each group's filter finds
    // Names are listed in the groups' order from groups_data: (none), Émile & Söhne, then Mint.
    QTest::newRow("maker") << "Coins"
                           << "Manufacturer" << QStringList{"d", "c", "a b"};
    QTest::newRow("maker over all") << ""
                                    << "Manufacturer" << QStringList{"d", "c", "a b e"};
    // The year-less group has no filter, so it contributes an empty entry.
    QTest::newRow("purchase year") << "Coins"
                                   << "purchase-year" << QStringList{"a c", "b", ""};
    QTest::newRow("purchase year over all") << ""
                                            << "purchase-year" << QStringList{"a c e", "b", ""};
    QTest::newRow("collection") << ""
                                << "collection" << QStringList{"a b c d", "e"};
}

void TestStatisticsQuery::groupFiltersFindTheirItems()
{
    QFETCH(QString, collection);
    QFETCH(QString, grouping);
    QFETCH(QStringList, expected);
    StatisticsFixture f;
    const StatisticsQuery query(f.db.dm().database(), collection);
    const Grouping g = *StatisticsChoice::groupingOf(grouping, {});
    const auto groups = query.groups(g, nullptr);
    QVERIFY(groups);
    QStringList found;
    // Each group's filter is run against the items, and the names it finds are joined with spaces
    // in group order, so a filter that catches a neighbour's items changes the list.
    for (const StatisticsGroup &group : *groups) {
        const QString filter = query.filterOf(g, group);
        // Items without a year have no filter (the grid cannot tell them).
        QCOMPARE(filter.isEmpty(), g.isYear() && group.isNone());
        found.append(filter.isEmpty() ? QString() : f.names(filter).join(u' '));
    }
    QCOMPARE(found, expected);
}

void TestStatisticsQuery::totalsBeyondSixtyFourBitsFail()
{
    StatisticsFixture f;
    // More than the item form takes, as a database written elsewhere may hold: 5 x 10^14 each.
    f.db.addItem(QStringLiteral("Empty"), {{"Name", "x"}});
    f.db.addItem(QStringLiteral("Empty"), {{"Name", "y"}});
    QSqlQuery update(f.db.dm().database());
    // Written by SQL directly, bypassing the form: two such amounts sum to 10^19 stored units,
    // past the signed 64-bit limit of about 9.22×10^18.
    QVERIFY(update.exec(QStringLiteral("UPDATE Collection SET CurrentValue = 5000000000000000000 "
                                       "WHERE Collection = 'Empty'")));
    const StatisticsQuery query(f.db.dm().database(), QStringLiteral("Empty"));
    QString error;
    // Instead of wrapping around to a wrong total, the query refuses and explains why.
    QVERIFY(!query.summary(&error));
    QVERIFY2(error.startsWith(QStringLiteral("The statistics cannot be computed:")), qPrintable(error));
    error.clear();
    // Grouping by field 2 sums the same column, so it must refuse as well.
    QVERIFY(!query.groups(Grouping::byField(2), &error));
    QVERIFY(!error.isEmpty());
    // Every item is still there.
    QCOMPARE(f.names(QStringLiteral("Collection = 'Empty'")), (QStringList{"x", "y"}));
}

void TestStatisticsQuery::percentages_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a third") << "1"
                             << "3"
                             << "33.33";
    QTest::newRow("two thirds round up") << "2"
                                         << "3"
                                         << "66.67";
    // 0.0001 of 2 is 0.005 %, exactly half a hundredth, which must round up to 0.01.
    QTest::newRow("half a hundredth rounds away from zero") << "0.0001"
                                                            << "2"
                                                            << "0.01";
    QTest::newRow("negative") << "-1"
                              << "3"
                              << "-33.33";
    // A negative base flips the sign: 1 of −4 is −25.00.
    QTest::newRow("negative base") << "1"
                                   << "-4"
                                   << "-25.00";
    // A zero base has no percentage, and plainPercent writes that as an empty string.
    QTest::newRow("nothing to compare with") << "5"
                                             << "0"
                                             << "";
    // The largest amount an entry takes: its units times 10,000 pass the range of 64 bits.
    QTest::newRow("beyond 64 bits on the way") << "92233720368547"
                                               << "92233720368547"
                                               << "100.00";
    // Exactly half of the largest amount, so the result must be 50.00 without any rounding error
    // from the large operands.
    QTest::newRow("a part of the largest") << "46116860184273.5"
                                           << "92233720368547"
                                           << "50.00";
}

void TestStatisticsQuery::percentages()
{
    QFETCH(QString, part);
    QFETCH(QString, whole);
    QFETCH(QString, expected);
    const std::optional<Money> partAmount = Money::fromText(part);
    const std::optional<Money> wholeAmount = Money::fromText(whole);
    // Both texts must parse as amounts, or the row fails before anything is compared.
    QVERIFY(partAmount && wholeAmount);
    QCOMPARE(StatisticsText::plainPercent(StatisticsTotals::percentOf(*partAmount, *wholeAmount)), expected);
}

void TestStatisticsQuery::chartKeepsTheTwelveLargest()
{
    StatisticsGroups groups;
    // Fourteen groups with counts 1 to 14, except the third, which has 100; each group's current
    // value equals its i.
    for (int i = 1; i <= 14; ++i) {
        StatisticsGroup g;
        g.value = QString::number(1990 + i);
        g.totals.count = i == 3 ? 100 : i;
        g.totals.current = Money::fromWhole(i);
        groups.append(g);
    }
    // Measured by count, the twelve largest groups are kept in descending order and the remaining
    // ones merge into a single slice.
    const auto bars = ChartSlices::of(groups, Grouping::byField(2), Measure::Count);
    // Twelve kept groups plus one "Other" slice.
    QCOMPARE(bars.size(), 13);
    QCOMPARE(bars.first().label, QStringLiteral("1993"));
    QCOMPARE(bars.first().valueText, QStringLiteral("100"));
    // The two smallest (1 and 2 items) are "Other".
    QCOMPARE(bars.last().label, QStringLiteral("Other"));
    QCOMPARE(bars.last().group, -1);
    // The merged count is 1 + 2 = 3.
    QCOMPARE(bars.last().value, 3.0);
    // Years stay in their order; the measure chooses which are shown.
    const auto years = ChartSlices::of(groups, {Grouping::Kind::PurchaseYear}, Measure::Current);
    QStringList labels;
    for (const ChartSlice &s : years)
        labels.append(s.label);
    QCOMPARE(labels.first(), QStringLiteral("1993"));
    // By current value the two smallest are 1991 and 1992, so 1993 through 2004 remain, the
    // twelfth at index 11.
    QCOMPARE(labels.at(11), QStringLiteral("2004"));
    // "Other" holds their current values, 1 + 2, and is formatted as money because the measure is
    // an amount.
    QCOMPARE(years.last().valueText, QStringLiteral("$3.00"));
}

void TestStatisticsQuery::groupingsByLabelOrKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key"); // empty: refused
    // "maker" matches the label "Maker" set below, regardless of letter case.
    QTest::newRow("collection's label") << "maker"
                                        << "Manufacturer";
    // The column name still matches after the field's label has changed.
    QTest::newRow("renamed field's column") << "Manufacturer"
                                            << "Manufacturer";
    QTest::newRow("custom list by its label") << "Shelf"
                                              << "List2";
    QTest::newRow("year") << "Purchase-Year"
                          << "purchase-year";
    // Money fields, check boxes and unknown texts are refused, so the expected key is empty.
    QTest::newRow("money field") << "Retail Price"
                                 << "";
    QTest::newRow("check box") << "Limited Edition"
                               << "";
    QTest::newRow("unknown") << "colour"
                             << "";
}

void TestStatisticsQuery::groupingsByLabelOrKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QStringList labels;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));
    // labels[2] is the Manufacturer field's label and labels[29] is List2's, as the expected keys
    // show.
    labels[2] = QStringLiteral("Maker");
    labels[29] = QStringLiteral("Shelf");
    const auto grouping = StatisticsChoice::groupingOf(text, labels);
    // A refused text gives an empty optional and therefore an empty key.
    QCOMPARE(grouping ? StatisticsChoice::keyOf(*grouping) : QString(), key);
}

QTEST_GUILESS_MAIN(TestStatisticsQuery)
#include "TestStatisticsQuery.moc"
