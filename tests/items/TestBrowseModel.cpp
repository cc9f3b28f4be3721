// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/BrowseModel.h"
#include "items/BrowseRowSource.h"
#include "store/StoreError.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QTest>
#include <algorithm>

namespace {

// Grid column that shows the texts a ListSource is built with; they are stored in cells[SortColumn
// - 1] because grid column c shows cells[c - 1], as the "name" check in textsAndHeadings confirms
// for column 1.
constexpr int SortColumn = 4;

// Items whose keys are 1, 2, 3, ... and whose sort column holds the given texts; column 1 holds
// "name <key>". It orders by plain comparison of the texts and counts what it is asked.
class ListSource : public BrowseRowSource
{
public:
    explicit ListSource(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            BrowseRow::Cells cells;
            cells[0] = QStringLiteral("name %1").arg(i + 1);
            // Every other cell is left default, which the model shows as empty text (column 46 in
            // textsAndHeadings).
            cells[SortColumn - 1] = texts[i];
            items.append(BrowseRow(i + 1, cells));
        }
    }
    // Keys in the order the items were given, 1 to n; use() hands them to the model as its
    // starting row order.
    QVector<qint64> allKeys() const
    {
        QVector<qint64> keys;
        for (const BrowseRow &row : items)
            keys.append(row.key());
        return keys;
    }
    // The stable sort keeps equal texts in key order, and a null or empty text compares below any
    // other, so ascending puts the empty cells first.
    QVector<qint64> orderedKeys(int column) override
    {
        // Both reads throw while failing is set, so a test can see what the model does when its
        // source errors.
        if (failing)
            throw StoreError(QStringLiteral("disk I/O error"));
        QVector<BrowseRow> sorted = items;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [column](const BrowseRow &a, const BrowseRow &b) { return a.cell(column) < b.cell(column); });
        QVector<qint64> keys;
        for (const BrowseRow &row : sorted)
            keys.append(row.key());
        return keys;
    }
    // Returns the matching rows in stored order, not in the order asked, and leaves out keys it
    // does not hold.
    QVector<BrowseRow> rows(const QVector<qint64> &keys) override
    {
        if (failing)
            throw StoreError(QStringLiteral("disk I/O error"));
        ++reads;
        // Counts every key asked for, found or not, so the tests can tell how many rows the model
        // fetched.
        rowsRead += int(keys.size());
        QVector<BrowseRow> found;
        for (const BrowseRow &row : items)
            if (keys.contains(row.key()))
                found.append(row);
        return found;
    }

    QVector<BrowseRow> items;
    int reads = 0;
    int rowsRead = 0;
    bool failing = false;
};

// The model's row order as keys, row 0 first, for comparing with expected lists.
QList<qint64> keys(const BrowseModel &model)
{
    QList<qint64> result;
    for (int r = 0; r < model.rowCount(); ++r)
        result.append(model.key(r));
    return result;
}

} // namespace

class TestBrowseModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void textsAndHeadings();
    void sort_data();
    void sort();
    void descendingReversesAscending();
    void sortKeepsEachRowWhole();
    void selectionFollowsItsRow();
    void keyColumnIsNeverSorted();
    void failedSortKeepsTheOrder();
    void rowChanges();
    void readsOnlyWhatIsShownAndKeepsLittle();

private:
    // Builds a source from the texts and gives the model its keys 1 to n as the row order.
    std::shared_ptr<ListSource> use(const QStringList &texts);

    std::unique_ptr<BrowseModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void TestBrowseModel::init()
{
    // A fresh model for each test; the tester is attached at once so it checks every signal the
    // test provokes.
    model = std::make_unique<BrowseModel>();
    tester =
        std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestBrowseModel::cleanup()
{
    // Reset in the reverse order of creation so the tester never outlives the model it watches.
    tester.reset();
    model.reset();
}

std::shared_ptr<ListSource> TestBrowseModel::use(const QStringList &texts)
{
    auto source = std::make_shared<ListSource>(texts);
    model->setSource(source, source->allKeys());
    return source;
}

void TestBrowseModel::textsAndHeadings()
{
    // Headings left null come back as empty header text.
    QStringList headings(BrowseModel::ColumnCount);
    headings[1] = QStringLiteral("Name");
    headings[46] = QStringLiteral("Checkbox3");
    model->setHeadings(headings);
    // The second item's sort text is null; its cell must still read as an empty string.
    use({"$1.00", QString()});

    // The headings list was sized ColumnCount and its index 46 used, and the model reports 47
    // columns, indexes 0 to 46.
    QCOMPARE(model->columnCount(), 47);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model->headerData(46, Qt::Horizontal).toString(), QStringLiteral("Checkbox3"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->index(1, BrowseModel::KeyColumn).data().toString(), QStringLiteral("2"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("name 1"));
    QCOMPARE(model->index(0, SortColumn).data().toString(), QStringLiteral("$1.00"));
    QCOMPARE(model->index(1, SortColumn).data().toString(), QString());
    QCOMPARE(model->index(0, 46).data().toString(), QString());
    // Cells are shown read-only.
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
}

void TestBrowseModel::sort_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<qint64>>("expected");
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    // Keys 1 to 4 hold "b", null, "a", null. Rising gives the two empties first in key order (2,
    // 4), then "a" (3), then "b" (1): {2, 4, 3, 1}. Falling is that list reversed, ties included,
    // so key 4 comes before key 2.
    const QStringList someEmpty{"b", QString(), "a", QString()};
    QTest::newRow("rising") << someEmpty << up << QList<qint64>{2, 4, 3, 1};
    QTest::newRow("falling is rising reversed") << someEmpty << down << QList<qint64>{1, 3, 4, 2};
}

void TestBrowseModel::sort()
{
    QFETCH(QStringList, texts);
    QFETCH(int, order);
    QFETCH(QList<qint64>, expected);
    use(texts);
    model->sort(SortColumn, Qt::SortOrder(order));
    QCOMPARE(keys(*model), expected);
}

void TestBrowseModel::descendingReversesAscending()
{
    // Duplicates ("b" at keys 1 and 5) and case variants check that descending is the exact
    // reverse of ascending, ties reversed too.
    const QStringList texts{"b", "B", "a", QString(), "b", "A", "c"};
    use(texts);
    model->sort(SortColumn, Qt::AscendingOrder);
    QList<qint64> rising = keys(*model);
    model->sort(SortColumn, Qt::DescendingOrder);
    std::reverse(rising.begin(), rising.end());
    QCOMPARE(keys(*model), rising);
}

void TestBrowseModel::sortKeepsEachRowWhole()
{
    use({"c", "a", "b"});
    // Reading row 0 first makes the model hold it before the sort; after the sort row 0 must show
    // the row that moved there, not the held one.
    QCOMPARE(model->text(0, SortColumn), QStringLiteral("c")); // held before the sort
    model->sort(SortColumn, Qt::AscendingOrder);
    // Each row's name must match its key, so cells moved with their key rather than staying by
    // position.
    for (int r = 0; r < 3; ++r) {
        const qint64 key = model->index(r, BrowseModel::KeyColumn).data().toLongLong();
        QCOMPARE(model->index(r, 1).data().toString(), QStringLiteral("name %1").arg(key));
    }
    QCOMPARE(model->text(0, SortColumn), QStringLiteral("a"));
}

void TestBrowseModel::selectionFollowsItsRow()
{
    use({"c", "a", "b"});
    QItemSelectionModel selection(model.get());
    // Row 0 holds key 1 ("c"); ascending order is a (2), b (3), c (1), so key 1 ends in row 2.
    selection.setCurrentIndex(model->index(0, 2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    model->sort(SortColumn, Qt::AscendingOrder);
    // The current index and the row selection follow key 1 to row 2 while keeping column 2.
    QCOMPARE(selection.currentIndex().row(), 2);
    QCOMPARE(selection.currentIndex().column(), 2);
    QCOMPARE(model->key(selection.currentIndex().row()), 1);
    QVERIFY(selection.isRowSelected(2));
}

void TestBrowseModel::keyColumnIsNeverSorted()
{
    auto source = std::make_shared<ListSource>(QStringList{"c", "a", "b"});
    // The starting order {3, 1, 2} is not key order, so a sort that did act on the key column
    // would be seen.
    model->setSource(source, {3, 1, 2});
    model->sort(BrowseModel::KeyColumn, Qt::AscendingOrder);
    QCOMPARE(keys(*model), (QList<qint64>{3, 1, 2}));
}

void TestBrowseModel::failedSortKeepsTheOrder()
{
    auto source = use({"c", "a", "b"});
    source->failing = true;
    // The source's error comes out of sort(), and the row order from before stays.
    QVERIFY_THROWS_EXCEPTION(StoreError, model->sort(SortColumn, Qt::AscendingOrder));
    QCOMPARE(keys(*model), (QList<qint64>{1, 2, 3}));
    // Rows that cannot be read show empty, and are read once the source answers again.
    QTest::ignoreMessage(QtWarningMsg, "The browse grid could not read its rows: disk I/O error");
    QCOMPARE(model->text(0, SortColumn), QString());
    source->failing = false;
    // The failed row was not kept as empty, so once the source answers it is read again.
    QCOMPARE(model->text(0, SortColumn), QStringLiteral("c"));
}

void TestBrowseModel::rowChanges()
{
    auto source = use({"a", "b", "c"});
    QCOMPARE(model->rowOfKey(3), 2);
    // A key that is not in the model gives -1.
    QCOMPARE(model->rowOfKey(7), -1);

    BrowseRow::Cells cells;
    cells[SortColumn - 1] = QStringLiteral("changed");
    // The new row has only the sort cell, and column 1 turns empty: setRow replaces the whole row,
    // it does not merge cells.
    model->setRow(1, BrowseRow(2, cells));
    QCOMPARE(model->text(1, SortColumn), QStringLiteral("changed"));
    QCOMPARE(model->text(1, 1), QString());

    // Removes key 1 from the model only; the source still has item 1.
    QVERIFY(model->removeRows(0, 1));
    QCOMPARE(keys(*model), (QList<qint64>{2, 3}));
    // Rows 0 and 1 are all that remain, so removing at row 2 is refused.
    QVERIFY(!model->removeRows(2, 1));

    // Key 8 is not in the source; only the model knows it.
    model->appendRow(BrowseRow(8, cells));
    QCOMPARE(keys(*model), (QList<qint64>{2, 3, 8}));
    QCOMPARE(model->text(2, SortColumn), QStringLiteral("changed"));

    // A sort lists what the source holds now (item 1 is still there) and keeps the row added
    // here, which the source does not list, at the end.
    model->sort(SortColumn, Qt::AscendingOrder);
    QCOMPARE(keys(*model), (QList<qint64>{1, 2, 3, 8}));
    // An item the source no longer has shows empty cells.
    source->items.removeLast();
    // A new source order drops the model's changed rows: row 0 (key 3) shows empty and row 1 (key
    // 2) shows the source's "b", not "changed".
    model->setSource(source, {3, 2});
    QCOMPARE(model->text(0, SortColumn), QString());
    QCOMPARE(model->text(1, SortColumn), QStringLiteral("b"));
}

void TestBrowseModel::readsOnlyWhatIsShownAndKeepsLittle()
{
    QStringList texts;
    // Text i is the number i, so row r (key r + 1) holds QString::number(r) in the sort column.
    for (int i = 0; i < 3 * BrowseModel::CachedRows; ++i)
        texts.append(QString::number(i));
    auto source = use(texts);
    // Setting a source reads no rows.
    QCOMPARE(source->reads, 0);

    QCOMPARE(model->text(100, 1), QStringLiteral("name 101"));
    QCOMPARE(source->reads, 1); // one block around the row
    QCOMPARE(source->rowsRead, BrowseModel::BlockRows);
    // Row 65 lies in the block already read for row 100, so no second read.
    QCOMPARE(model->text(64 + 1, SortColumn), QStringLiteral("65"));
    QCOMPARE(source->reads, 1);

    // Going over every row keeps a bounded number of them.
    for (int r = 0; r < model->rowCount(); ++r)
        QCOMPARE(model->text(r, SortColumn), texts[r]);
    QVERIFY(model->heldRows() <= BrowseModel::CachedRows);
    // Over the whole sweep each row was read exactly once: rows already held were not fetched
    // again.
    QCOMPARE(source->rowsRead, int(texts.size()));
    // The last rows are held; the first ones are read again.
    const int reads = source->reads;
    // The last row is still held from the sweep, so no read.
    QCOMPARE(model->text(model->rowCount() - 1, 1), QStringLiteral("name %1").arg(texts.size()));
    QCOMPARE(source->reads, reads);
    // Row 0 was dropped to keep the held rows bounded, so it costs one more read.
    QCOMPARE(model->text(0, 1), QStringLiteral("name 1"));
    QCOMPARE(source->reads, reads + 1);
}

QTEST_GUILESS_MAIN(TestBrowseModel)
#include "TestBrowseModel.moc"
