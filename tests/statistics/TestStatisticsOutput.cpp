// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsFixture.h"
#include "statistics/StatisticsOutput.h"
#include "statistics/StatisticsQuery.h"
#include "statistics/StatisticsTableModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using StatisticsChoice::Grouping;

// What the command line prints and the window's table shows: exact amounts, every group, the
// collection's labels.
class TestStatisticsOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The United States English locale fixes the dollar sign, the thousands commas and the
    // parenthesised negatives that the table and model expectations spell out.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void jsonIsExact();
    void csvIsExact();
    void tableShowsTheCurrency();
    void tableModelSortsByNumbers();

private:
    StatisticsOutput output(const QString &collection, const QString &grouping);

    std::unique_ptr<StatisticsFixture> f;
    QStringList labels;
};

void TestStatisticsOutput::init()
{
    // Each test gets a fresh fixture, so no test can change the totals another test reads.
    f = std::make_unique<StatisticsFixture>();
    labels.clear();
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));
    // Field 6's label is the insured column's heading; its comma and quotes force the CSV writer
    // to wrap the cell in quotes and double each inner quote, as csvIsExact expects.
    labels[6] = QStringLiteral("Insured, \"Value\"");
}

// Builds the output the way the command line does: summary totals first, then groups only when a
// grouping is named. The grouping is dereferenced unchecked, so callers pass only names that
// groupingOf accepts.
StatisticsOutput TestStatisticsOutput::output(const QString &collection, const QString &grouping)
{
    const StatisticsQuery query(f->db.dm().database(), collection);
    StatisticsOutput out(collection, *query.summary(nullptr), labels);
    if (!grouping.isEmpty()) {
        const Grouping g = *StatisticsChoice::groupingOf(grouping, labels);
        out.setGroups(g, *query.groups(g, nullptr));
    }
    return out;
}

void TestStatisticsOutput::jsonIsExact()
{
    const QJsonObject all =
        QJsonDocument::fromJson(output(QString(), QString()).write(StatisticsOutput::Format::Json)).object();
    // An empty collection name means all collections, and "collection" is then written as JSON
    // null.
    QCOMPARE(all.value("collection"), QJsonValue());
    QCOMPARE(all.value("count").toInteger(), 5);
    // Amounts are written as strings so that all fourteen integer digits and four decimals
    // survive; a JSON number parsed as a double could not hold them.
    QCOMPARE(all.value("purchase").toString(), QStringLiteral("90000000000003.5001"));
    QCOMPARE(all.value("current").toString(), QStringLiteral("90000000000009.00"));
    // Gain is current minus purchase: 90000000000009.00 − 90000000000003.5001 = 5.4999.
    QCOMPARE(all.value("gain").toString(), QStringLiteral("5.4999"));
    // A gain of 5.4999 on about 9×10^13 is far below a hundredth of a percent, so it rounds to
    // 0.00.
    QCOMPARE(all.value("gain_percent").toString(), QStringLiteral("0.00"));
    QVERIFY(!all.contains("groups"));

    const QJsonObject empty =
        QJsonDocument::fromJson(output("Empty", QString()).write(StatisticsOutput::Format::Json)).object();
    QCOMPARE(empty.value("collection").toString(), QStringLiteral("Empty"));
    QCOMPARE(empty.value("count").toInteger(), 0);
    // With nothing purchased there is no base to compare with, so the percentage is null rather
    // than zero.
    QVERIFY(empty.value("gain_percent").isNull());

    const QJsonObject years =
        QJsonDocument::fromJson(output("Coins", "purchase-year").write(StatisticsOutput::Format::Json)).object();
    QCOMPARE(years.value("by").toString(), QStringLiteral("purchase-year"));
    QCOMPARE(years.value("by_label").toString(), QStringLiteral("Year of Purchase Date"));
    const QJsonArray groups = years.value("groups").toArray();
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(0).toObject().value("value").toString(), QStringLiteral("1998"));
    QCOMPARE(groups.at(0).toObject().value("purchase").toString(), QStringLiteral("90000000000005.0001"));
    // The running total adds each year's purchase in order: 90000000000005.0001 for 1998 plus
    // −2.50 for 2001 gives 90000000000002.5001.
    QCOMPARE(groups.at(1).toObject().value("cumulative_purchase").toString(), QStringLiteral("90000000000002.5001"));
    QCOMPARE(groups.at(2).toObject().value("name").toString(), QStringLiteral("(none)"));
    // The group without a year is named "(none)" but carries an empty value.
    QCOMPARE(groups.at(2).toObject().value("value").toString(), QString());
}

void TestStatisticsOutput::csvIsExact()
{
    // Without a grouping the CSV is one summary row that adds the derived Gain, Gain Percent and
    // Insured Share columns; amounts keep four decimals where the data has them, and lines end in
    // CRLF.
    QCOMPARE(output("Coins", QString()).write(StatisticsOutput::Format::Csv),
             QByteArray("Collection,Count,Retail Price,Purchase Price,Current Value,\"Insured, \"\"Value\"\"\",Gain,"
                        "Gain Percent,Insured Share\r\n"
                        "Coins,4,10.0001,90000000000002.5001,90000000000009.00,3.00,6.4999,0.00,0.00\r\n"));
    // Grouped CSV drops the derived columns. The first row's empty name is the group without a
    // manufacturer, and the expectation is built from UTF-8, so the accented name must pass
    // through unchanged.
    QCOMPARE(
        output("Coins", "Manufacturer").write(StatisticsOutput::Format::Csv),
        QString::fromUtf8("Manufacturer,Count,Retail Price,Purchase Price,Current Value,\"Insured, \"\"Value\"\"\"\r\n"
                          ",1,0.00,0.00,0.00,0.00\r\n"
                          "Émile & Söhne,1,0.00,90000000000000.0001,90000000000000.50,0.00\r\n"
                          "Mint,2,10.0001,2.50,8.50,3.00\r\n")
            .toUtf8());
}

void TestStatisticsOutput::tableShowsTheCurrency()
{
    // The table format rounds to cents and adds the currency sign: 10.0001 shows as $10.00 and the
    // gain 6.4999 as $6.50.
    const QString summary = QString::fromUtf8(output("Coins", QString()).write(StatisticsOutput::Format::Table));
    QVERIFY2(summary.startsWith(QStringLiteral("Collection:  ")), qPrintable(summary));
    // simplified() collapses the padding between labels and values, so only the words and their
    // order are checked.
    const QString words = summary.simplified();
    QVERIFY2(words.contains(QStringLiteral("Collection: Coins Items: 4 Retail Price: $10.00 "
                                           "Purchase Price: $90,000,000,000,002.50")),
             qPrintable(summary));
    QVERIFY2(words.contains(QStringLiteral("Gain: $6.50 Gain in percent: 0.00% Insured share: 0.00%")),
             qPrintable(summary));
    const QString groups = QString::fromUtf8(output("Coins", "Location").write(StatisticsOutput::Format::Table));
    QVERIFY2(groups.startsWith(QStringLiteral("Location  Count")), qPrintable(groups));
    // The negative purchase appears in parentheses, and "Safe 3" begins the next row, which shows
    // that the (none) row ends after its insured amount.
    QVERIFY2(groups.simplified().contains(QStringLiteral("(none) 1 $0.00 ($2.50) $1.00 $3.00 Safe 3")),
             qPrintable(groups));
}

void TestStatisticsOutput::tableModelSortsByNumbers()
{
    StatisticsTableModel model;
    // The tester watches the model's structure and signals and reports any breach as a failed
    // test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const StatisticsQuery query(f->db.dm().database(), "Coins");
    const Grouping years{Grouping::Kind::PurchaseYear};
    model.setGroups(years, *query.groups(years, nullptr), labels);
    // Seven columns: the group, its count, four amounts and the cumulative purchase price that a
    // year grouping carries.
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Cumulative Purchase Price"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("($2.50)"));
    // The sort role holds amounts as 64-bit integers in ten-thousandths: −2.50 becomes −25000, and
    // 90000000000005.0001 becomes 900000000000050001.
    QCOMPARE(model.index(1, 3).data(StatisticsTableModel::SortRole).toLongLong(), -25000);
    // Amounts beyond what a double holds exactly still sort exactly.
    QVERIFY(model.index(0, 3).data(StatisticsTableModel::SortRole).toLongLong() == Q_INT64_C(900000000000050001));
    // "(none)" sorts after every year.
    QVERIFY(model.index(2, 0).data(StatisticsTableModel::SortRole).toLongLong() >
            model.index(1, 0).data(StatisticsTableModel::SortRole).toLongLong());
    // text() copies only the chosen rows, here row 1 (2001), as tab-separated lines under a header
    // line, with amounts formatted as the view shows them.
    QCOMPARE(model.text({1}),
             QStringLiteral("Year of Purchase Date\tCount\tRetail Price\tPurchase Price\tCurrent Value\t"
                            "Insured, \"Value\"\tCumulative Purchase Price\n"
                            "2001\t1\t$0.00\t($2.50)\t$1.00\t$3.00\t$90,000,000,000,002.50\n"));
}

QTEST_GUILESS_MAIN(TestStatisticsOutput)
#include "TestStatisticsOutput.moc"
