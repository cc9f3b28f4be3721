// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/StatementTrace.h"
#include "common/TestDatabase.h"
#include "items/BrowseRowReader.h"
#include "store/ScopedTransaction.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QHash>

#include <QTest>

namespace {

const QString Figurines = QStringLiteral("Figurines");
// Filter text every reader here is built with; the Stamps items added in several tests must not
// pass it.
const QString FigurinesFilter = QStringLiteral("Collection = 'Figurines'");

// The rows of the items a reader lists in the order of a grid column.
QVector<BrowseRow> rowsInOrder(BrowseRowReader &reader, int column = 0)
{
    // rows() need not answer in the order asked, so the rows are placed by key; a key it did not
    // return yields a default BrowseRow.
    const QVector<qint64> keys = reader.orderedKeys(column);
    QHash<qint64, BrowseRow> byKey;
    for (const BrowseRow &row : reader.rows(keys))
        byKey.insert(row.key(), row);
    QVector<BrowseRow> rows;
    for (qint64 key : keys)
        rows.append(byKey.value(key));
    return rows;
}

// Grid data for GridColumnOrder::fromGridData: the character at position n carries, as its code,
// the grid column of field n.
QString codes(std::initializer_list<int> columns)
{
    QString text;
    for (int c : columns)
        text.append(QChar(ushort(c)));
    return text;
}

} // namespace

class TestBrowseRowReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Formatting that goes by the default locale then matches the explicit US locale the readers
    // get.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup() { db.reset(); }
    void cellTexts_data();
    void cellTexts();
    void rowsInNameOrderUnderFilter();
    void columnOrderPlacesFields();
    void currentRowOfTableReadsTheSame();
    void unusableFilter();
    void orderOfAColumn_data();
    void orderOfAColumn();
    void rowsByKeyInBlocks();
    void rowsAfterInSlices();
    void wayOfReadingFollowsTheShare_data();
    void wayOfReadingFollowsTheShare();

private:
    std::unique_ptr<TestDatabase> db;
    const QLocale us{QLocale::English, QLocale::UnitedStates};
};

void TestBrowseRowReader::init()
{
    // A fresh database for each test; cleanup drops it.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
}

void TestBrowseRowReader::cellTexts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    // The expectations imply that stored money counts ten-thousandths: 12000000 shows as
    // $1,200.00, 125 (0.0125) rounds to $0.01, and -52500 shows in parentheses as ($5.25).
    QTest::newRow("money") << 3 << QVariant(qlonglong(12000000)) << "$1,200.00";
    QTest::newRow("money rounded to cents") << 37 << QVariant(qlonglong(125)) << "$0.01";
    QTest::newRow("negative money") << 4 << QVariant(qlonglong(-52500)) << "($5.25)";
    // An unset money field shows as zero, but an unset yes/no field below shows empty.
    QTest::newRow("empty money is zero") << 39 << QVariant() << "$0.00";
    QTest::newRow("yes") << 20 << QVariant(qlonglong(1)) << "True";
    QTest::newRow("no") << 43 << QVariant(qlonglong(0)) << "False";
    QTest::newRow("unset yes/no") << 45 << QVariant() << "";
    // Text is shown as stored, blanks included.
    QTest::newRow("text as stored") << 0 << QVariant(QStringLiteral(" Bell ")) << " Bell ";
    QTest::newRow("date as stored") << 40 << QVariant(QStringLiteral("1/2/03")) << "1/2/03";
    QTest::newRow("unit") << 16 << QVariant(QStringLiteral("in.")) << "in.";
    QTest::newRow("empty text") << 21 << QVariant() << "";
}

void TestBrowseRowReader::cellTexts()
{
    QFETCH(int, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    // cellText is checked with a reader that has no database, only a column order and a locale.
    QCOMPARE(BrowseRowReader(GridColumnOrder(), us).cellText(field, stored), expected);
}

void TestBrowseRowReader::rowsInNameOrderUnderFilter()
{
    const qint64 b = db->addItem(Figurines, {{"Name", "bell"}, {"RetailPrice", "300"}});
    const qint64 a = db->addItem(Figurines, {{"Name", "Anchor"}, {"LimitedEdition", true}});
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Air mail"}});
    // "bell" and "Bell" are equal under the name order, so their keys decide; the Stamps item
    // falls outside the filter.
    const qint64 c = db->addItem(Figurines, {{"Name", "Bell"}});

    BrowseRowReader reader(db->dm().database(), FigurinesFilter, GridColumnOrder(), us);
    const QVector<BrowseRow> rows = rowsInOrder(reader);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].key(), a);
    QCOMPARE(rows[1].key(), b); // equal names in key order
    QCOMPARE(rows[2].key(), c);
    QCOMPARE(rows[0].cell(1).toString(), QStringLiteral("Anchor"));
    // With the default order LimitedEdition shows in column 21 and RetailPrice in column 4; item a
    // has no price, so it shows $0.00.
    QCOMPARE(rows[0].cell(21).toString(), QStringLiteral("True"));
    QCOMPARE(rows[0].cell(4).toString(), QStringLiteral("$0.00"));
    QCOMPARE(rows[1].cell(4).toString(), QStringLiteral("$300.00"));
    // Item b never set LimitedEdition, so its cell is empty, not "False".
    QCOMPARE(rows[1].cell(21).toString(), QString());

    BrowseRowReader dolls(db->dm().database(), QStringLiteral("Collection = 'Dolls'"), GridColumnOrder(), us);
    // A filter nothing matches gives an empty key list.
    QVERIFY(dolls.orderedKeys(0).isEmpty());
}

void TestBrowseRowReader::columnOrderPlacesFields()
{
    db->addItem(Figurines, {{"Name", "Bell"}, {"Series", "Chimes"}, {"Manufacturer", "Acme"}});
    // Name in column 2, Series and Manufacturer both in column 1: the higher field wins and
    // column 3 stays empty.
    const GridColumnOrder order = GridColumnOrder::fromGridData(codes({2, 1, 1}));
    BrowseRowReader reader(db->dm().database(), FigurinesFilter, order, us);
    const QVector<BrowseRow> rows = rowsInOrder(reader);
    QCOMPARE(rows.size(), 1);
    // Manufacturer (field 2) took column 1 over Series (field 1).
    QCOMPARE(rows[0].cell(1).toString(), QStringLiteral("Acme"));
    QCOMPARE(rows[0].cell(2).toString(), QStringLiteral("Bell"));
    QCOMPARE(rows[0].cell(3).toString(), QString());
}

void TestBrowseRowReader::currentRowOfTableReadsTheSame()
{
    QVariantMap values{{"Name", "Bell"}, {"RetailPrice", "12.5"}, {"Check2", false}, {"Notes", "n"}};
    for (int n = 21; n <= 27; ++n)
        values.insert(FieldCatalogue::column(n), QStringLiteral("text %1").arg(n));
    const qint64 key = db->addItem(Figurines, values);
    QString reversed; // field n in column 46 - n
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        reversed.append(QChar(ushort(46 - n)));
    const GridColumnOrder order = GridColumnOrder::fromGridData(reversed);
    BrowseRowReader reader(db->dm().database(), FigurinesFilter, order, us);
    const BrowseRow fromSelect = reader.rows({key}).value(0);

    Table &items = *db->dm().CollectionsTable;
    items.open();
    QVERIFY(items.gotoKey(key));
    // Reads the table's current row, which gotoKey placed on the item, through the same column
    // order as the select.
    const BrowseRow fromTable = reader.read(items);
    items.reset();
    QCOMPARE(fromTable.key(), key);
    // Every column must match between the two ways of reading.
    for (int c = 1; c <= BrowseRow::ColumnCount; ++c)
        QCOMPARE(fromTable.cell(c), fromSelect.cell(c));
    QCOMPARE(fromTable.cell(46).toString(), QStringLiteral("Bell"));
    QCOMPARE(fromTable.cell(45).toString(), QString()); // Series, empty
    // RetailPrice, field 3, lands in column 46 - 3 = 43.
    QCOMPARE(fromTable.cell(43).toString(), QStringLiteral("$12.50"));
}

void TestBrowseRowReader::unusableFilter()
{
    // The error comes from the constructor, before any read is asked for.
    QVERIFY_THROWS_EXCEPTION(
        StoreError,
        BrowseRowReader(db->dm().database(), FigurinesFilter + " And  RetailPrice = ten", GridColumnOrder(), us));
}

void TestBrowseRowReader::orderOfAColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<int>>("expected"); // positions in values, rising
    // Names sort as a reader expects: accents with their letters, digits first, case ignored,
    // equal texts by key.
    QTest::newRow("names") << "Name" << QVariantList{"zebra", "Ábaco", "abacus", "10 pins", "Äpfel", "apple", "ZEBRA"}
                           << QList<int>{3, 1, 2, 4, 5, 0, 6};
    // The empty string (1) and the null value (3) rank equal and first, in key order.
    QTest::newRow("empty first") << "Series" << QVariantList{"b", QString(), "a", QVariant()} << QList<int>{1, 3, 2, 0};
    QTest::newRow("money by amount") << "RetailPrice" << QVariantList{"300", "1200", QVariant(), "25.5", "-1"}
                                     << QList<int>{4, 2, 3, 0, 1};
    QTest::newRow("yes/no: unset, False, True")
        << "LimitedEdition" << QVariantList{true, QVariant(), false, true} << QList<int>{1, 2, 0, 3};
    QTest::newRow("dates as text") << "PurchaseDate" << QVariantList{"2/01/2019", "12/01/2020", "10"}
                                   << QList<int>{2, 1, 0};
}

void TestBrowseRowReader::orderOfAColumn()
{
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    QFETCH(QList<int>, expected);
    QVector<qint64> keys;
    for (const QVariant &value : values)
        keys.append(db->addItem(Figurines, {{"Name", "item"}, {column, value}}));
    // An item from another collection that the filter must keep out of every order.
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Air mail"}});
    const int field = FieldCatalogue::numberOfColumn(column);
    QVector<qint64> wanted;
    for (int at : expected)
        wanted.append(keys[at]);
    // Whether the items are read through the whole table or through an index, the order is one.
    for (const qsizetype rowCount : {qsizetype(-1), qsizetype(0), qsizetype(values.size())}) {
        BrowseRowReader reader(db->dm().database(), FigurinesFilter, GridColumnOrder(), us);
        if (rowCount >= 0)
            reader.setRowCount(rowCount);
        // The field's grid column under the default order.
        QCOMPARE(reader.orderedKeys(GridColumnOrder().column(field)), wanted);
        if (column == QLatin1String("Name"))
            QCOMPARE(reader.orderedKeys(0), wanted);
    }

    // The item table's name order is the same order.
    if (column == QLatin1String("Name")) {
        // The table, opened on its Name index under the same filter, must list the keys in the
        // reader's order.
        Table &items = *db->dm().CollectionsTable;
        items.setIndexName(QStringLiteral("Name"));
        items.setFilter(FigurinesFilter);
        items.setFiltered(true);
        items.open();
        QCOMPARE(items.keys(), wanted);
        items.reset();
    }
}

void TestBrowseRowReader::rowsByKeyInBlocks()
{
    QVector<qint64> keys;
    // One transaction around the 150 inserts.
    ScopedTransaction transaction(db->dm().database());
    for (int i = 0; i < 150; ++i)
        keys.append(db->addItem(Figurines, {{"Name", QStringLiteral("item %1").arg(i)}}));
    transaction.commit();
    BrowseRowReader reader(db->dm().database(), FigurinesFilter, GridColumnOrder(), us);
    QVector<qint64> asked = keys;
    asked.append(999999); // not stored: left out
    const QVector<BrowseRow> rows = reader.rows(asked);
    QCOMPARE(rows.size(), 150);
    for (const BrowseRow &row : rows)
        QCOMPARE(row.cell(1).toString(), QStringLiteral("item %1").arg(keys.indexOf(row.key())));
    QCOMPARE(reader.rows({keys[7]}).value(0).key(), keys[7]); // a block of one
    // No keys, no rows.
    QVERIFY(reader.rows({}).isEmpty());
}

void TestBrowseRowReader::rowsAfterInSlices()
{
    QVector<qint64> keys;
    for (int i = 0; i < 5; ++i) {
        keys.append(db->addItem(Figurines, {{"Name", QStringLiteral("item %1").arg(i)}}));
        // A Stamps item after each figurine, so the filtered keys are not contiguous.
        db->addItem(QStringLiteral("Stamps"), {{"Name", "other"}});
    }
    for (const qsizetype rowCount : {qsizetype(0), qsizetype(keys.size())}) {
        BrowseRowReader reader(db->dm().database(), FigurinesFilter, GridColumnOrder(), us);
        reader.setRowCount(rowCount);
        QVector<qint64> seen;
        qint64 after = -1;
        for (;;) {
            // Up to two rows past the given key, in key order; with five items the slices hold 2,
            // 2 and 1 rows, and the short one ends the loop.
            const QVector<BrowseRow> slice = reader.rowsAfter(after, 2);
            QVERIFY(slice.size() <= 2);
            for (const BrowseRow &row : slice)
                seen.append(row.key());
            if (slice.size() < 2)
                break;
            // The next slice starts after the last key seen.
            after = slice.last().key();
        }
        // Both row counts give every item once, in the order added.
        QCOMPARE(seen, keys);
    }
}

// Items that are a large share of the table are read in one pass through it: through the index of
// the collection each would be found with a jump of its own. A small share goes through the index.
void TestBrowseRowReader::wayOfReadingFollowsTheShare_data()
{
    QTest::addColumn<int>("figurines");
    QTest::addColumn<int>("others");
    QTest::addColumn<bool>("wholeTable");
    // 20 of 20 and 5 of 20 pass through the whole table; 2 of 20 and none go through the index.
    QTest::newRow("all of the table") << 20 << 0 << true;
    QTest::newRow("a quarter") << 5 << 15 << true;
    QTest::newRow("a tenth") << 2 << 18 << false;
    QTest::newRow("none") << 0 << 20 << false;
}

void TestBrowseRowReader::wayOfReadingFollowsTheShare()
{
    QFETCH(int, figurines);
    QFETCH(int, others);
    QFETCH(bool, wholeTable);
    ScopedTransaction transaction(db->dm().database());
    for (int i = 0; i < figurines + others; ++i)
        db->addItem(i < figurines ? Figurines : QStringLiteral("Stamps"), {{"Name", QStringLiteral("item %1").arg(i)}});
    transaction.commit();
    BrowseRowReader reader(db->dm().database(), FigurinesFilter, GridColumnOrder(), us);
    // Tells the reader how many items pass the filter; the way of reading depends on this count.
    reader.setRowCount(figurines);
    // The trace starts after the inserts, so it records only the reader's statements.
    const StatementTrace trace(db->dm().database());
    QCOMPARE(reader.orderedKeys(0).size(), figurines);
    QCOMPARE(reader.rowsAfter(-1, 100).size(), figurines);
    // The reads of the items; the page cache is sized around the pass with pragmas.
    QStringList reads = trace.statements();
    reads.removeIf([](const QString &statement) { return statement.startsWith(QStringLiteral("PRAGMA")); });
    // One statement for the ordered keys, one for the slice.
    QCOMPARE(reads.size(), 2);
    for (const QString &statement : reads)
        QVERIFY2(statement.contains(QStringLiteral("NOT INDEXED")) == wholeTable, qPrintable(statement));
}

QTEST_GUILESS_MAIN(TestBrowseRowReader)
#include "TestBrowseRowReader.moc"
