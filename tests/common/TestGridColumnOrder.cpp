// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "common/GridColumnOrder.h"
#include "store/StoreError.h"

#include <QTest>

namespace {

// GridData stores one character per field, and each character's code is that field's column
// number, so {2, 3, 1} puts field 0 in column 2.
QString codes(std::initializer_list<int> columns)
{
    QString text;
    for (int c : columns)
        text.append(QChar(ushort(c)));
    return text;
}

// The default puts field n in column n + 1, giving codes 1 to 46.
QString defaultCodes()
{
    QString text;
    for (int c = 1; c <= 46; ++c)
        text.append(QChar(ushort(c)));
    return text;
}

QStringList defaultLabels()
{
    QStringList labels;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));
    return labels;
}

} // namespace

class TestGridColumnOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void defaultOrder();
    void fromGridData_data();
    void fromGridData();
    void fromHeadings_data();
    void fromHeadings();
    void readAndWriteGridTable();
    void gridTableClosedOnFailure();
};

// The default order and its inverse agree: field n is shown in column n + 1, and column n + 1
// shows field n.
void TestGridColumnOrder::defaultOrder()
{
    const GridColumnOrder order;
    QCOMPARE(order.toGridData(), defaultCodes());
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        QCOMPARE(order.column(n), n + 1);
        QCOMPARE(order.fieldInColumn(n + 1), n);
    }
}

void TestGridColumnOrder::fromGridData_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QString swapped = defaultCodes();
    std::swap(swapped[0], swapped[45]);
    QTest::newRow("empty keeps the default") << QString() << defaultCodes();
    QTest::newRow("full order") << swapped << swapped;
    // Only the first three fields take stored columns; fields 3 to 45 keep their default columns 4
    // to 46.
    QTest::newRow("short text keeps the default for the rest")
        << codes({3, 1, 2}) << codes({3, 1, 2}) + defaultCodes().mid(3);
    // Characters after the 46th are ignored.
    QTest::newRow("only 46 characters count") << defaultCodes() + codes({7, 7, 7, 7}) << defaultCodes();
    // Codes 0, 47 and 'A' (65) fall outside 1..46, so those fields keep their default columns 1, 2
    // and 3. The fourth code, 2, is taken as stored even though field 1 already uses column 2.
    QTest::newRow("no column code keeps the default")
        << codes({0, 47, 'A', 2}) << codes({1, 2, 3, 2}) + defaultCodes().mid(4);
}

void TestGridColumnOrder::fromGridData()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(GridColumnOrder::fromGridData(stored).toGridData(), expected);
}

// labels[n] is field n's label and headings[c] is the text shown in column c + 1; each field is
// placed in the column whose heading matches its label.
void TestGridColumnOrder::fromHeadings_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("expected");

    const QStringList labels = defaultLabels();
    QTest::newRow("default") << labels << labels << defaultCodes();

    QStringList moved = labels;
    // The headings now read label 2, label 0, label 1, so field 0 is in column 2, field 1 in
    // column 3 and field 2 in column 1.
    moved.move(2, 0); // Manufacturer dragged to the front
    QTest::newRow("moved column") << labels << moved << codes({2, 3, 1}) + defaultCodes().mid(3);

    // Text2 relabelled as Text1: both fields go to the first column with that heading.
    QStringList same = labels;
    // Field 22's label now equals field 21's, and the first heading with that text is column 22,
    // so field 22 also gets column 22.
    same[22] = same[21];
    QString sameCodes = defaultCodes();
    sameCodes[22] = QChar(22);
    QTest::newRow("two fields with one label") << same << same << sameCodes;

    QStringList cased = labels;
    cased[0] = QStringLiteral("name"); // column 1 differs from the label "Name" in case only
    cased[1] = QStringLiteral("Name");
    // Field 0's "Name" matches only column 2 exactly. Field 1's label is shown nowhere, so it
    // takes column 1, the first column that no field has.
    QTest::newRow("letter case counts") << labels << cased << codes({2, 1, 3}) + defaultCodes().mid(3);

    // Field 1's label is shown nowhere (its column shows another field): it takes the first
    // column no field has.
    QStringList lost = labels;
    // Field 1 matches the first column with its heading, column 1; field 0 has no heading of its
    // own, so it takes column 2.
    lost[0] = labels[1]; // column 1 shows Series, column 2 too
    QTest::newRow("label shown nowhere") << labels << lost << codes({2, 1, 3}) + defaultCodes().mid(3);
}

void TestGridColumnOrder::fromHeadings()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, headings);
    QFETCH(QString, expected);
    QCOMPARE(GridColumnOrder::fromHeadings(headings, labels).toGridData(), expected);
}

void TestGridColumnOrder::readAndWriteGridTable()
{
    TestDatabase db;
    QVERIFY(db.opened);
    // An empty result from DataModule1Create means the tables, the grid table among them, were
    // created.
    QVERIFY(db.dm().DataModule1Create().isEmpty());
    Table &grid = *db.dm().GridTable;

    // An unknown collection reads as the default order, and read leaves the table closed as it
    // found it.
    QCOMPARE(GridColumnOrder::read(grid, QStringLiteral("Dolls")), GridColumnOrder());
    QVERIFY(!grid.isOpen());

    const GridColumnOrder moved = GridColumnOrder::fromGridData(codes({2, 3, 1}));
    moved.write(grid, QStringLiteral("Dolls"));
    QVERIFY(!grid.isOpen());
    GridColumnOrder().write(grid, QStringLiteral("Stamps"));
    GridColumnOrder().write(grid, QStringLiteral("Dolls")); // the existing row is changed
    moved.write(grid, QStringLiteral("Dolls"));

    grid.open();
    // Two rows after four writes shows that a second write for the same collection changes its row
    // instead of adding one.
    QCOMPARE(grid.recordCount(), 2);
    QVERIFY(grid.locate(QStringLiteral("CollectionName"), QStringLiteral("Dolls")));
    // The stored text always holds all 46 codes: the three moved columns followed by the default
    // ones.
    QCOMPARE(grid.fieldText(QStringLiteral("GridData")), codes({2, 3, 1}) + defaultCodes().mid(3));
    QVERIFY(grid.locate(QStringLiteral("CollectionName"), QStringLiteral("Stamps")));
    QCOMPARE(grid.fieldText(QStringLiteral("GridData")), defaultCodes());
    grid.close();

    QCOMPARE(GridColumnOrder::read(grid, QStringLiteral("Dolls")), moved);
    // The lookup by collection name is case sensitive, so "dolls" finds no row and gives the
    // default.
    QCOMPARE(GridColumnOrder::read(grid, QStringLiteral("dolls")), GridColumnOrder());
}

// Reading and writing without the grid table throw StoreError, and the table is still closed
// afterwards.
void TestGridColumnOrder::gridTableClosedOnFailure()
{
    TestDatabase db; // the grid table is not created
    QVERIFY(db.opened);
    Table &grid = *db.dm().GridTable;
    QVERIFY_THROWS_EXCEPTION(StoreError, GridColumnOrder::read(grid, QStringLiteral("Dolls")));
    QVERIFY(!grid.isOpen());
    QVERIFY_THROWS_EXCEPTION(StoreError, GridColumnOrder().write(grid, QStringLiteral("Dolls")));
    QVERIFY(!grid.isOpen());
}

QTEST_GUILESS_MAIN(TestGridColumnOrder)
#include "TestGridColumnOrder.moc"
