// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <sqlite3.h>

// Tests of Table: the filter grammar, stepping and position, orders and locate, editing with its
// hooks, typed columns, and how refused writes are reported.
class TestTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { db.reset(); }
    void filters_data();
    void filters();
    void badFilters_data();
    void badFilters();
    void listFilter();
    void stepping();
    void ordersAndLocate();
    void editingAndHooks();
    void deleteMakesNextCurrent();
    void editOnEmptyTableStartsRow();
    void insertRecordAndTypedColumns();
    void unchangedSaveKeepsRowExactly();
    void failedPostKeepsTypedValues();
    void refusedWriteSaysWhy_data();
    void refusedWriteSaysWhy();

private:
    // Reads Name from every row starting at first, so calling it also moves the table back to the
    // start.
    QStringList names(Table &t);
    std::unique_ptr<TestDatabase> db;
};

void TestTable::init()
{
    // Seven items: five Figurines, one Stamps and one in Odd. The Odd name starts with a character
    // outside the basic multilingual plane, which takes two UTF-16 code units in a QString.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    const QString f = QStringLiteral("Figurines");
    // Bell at 12.5 and BELLS at 12.55 let an exact money match tell them apart. Quantity values 5,
    // 50 and 5 pieces all share the prefix 5.
    db->addItem(f, {{"Name", "Bell"}, {"RetailPrice", "12.5"}, {"LimitedEdition", true}, {"Quantity", "5"}});
    db->addItem(f, {{"Name", "BELLS"}, {"RetailPrice", "12.55"}, {"Quantity", "50"}});
    // LimitedEdition is true for Bell and false for bell tower; the other items leave it unset.
    db->addItem(f, {{"Name", "bell tower"}, {"Quantity", "5 pieces"}, {"LimitedEdition", false}});
    db->addItem(f, {{"Name", "Blue bell"}, {"RetailPrice", "-3"}});
    // The apostrophes exercise quoting inside filters.
    db->addItem(f, {{"Name", "O'Brien's jug"}, {"Check1", true}});
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Bell stamp"}});
    db->addItem(QStringLiteral("Odd"), {{"Name", QStringLiteral("\U0001F514 ring")}});
}

QStringList TestTable::names(Table &t)
{
    QStringList result;
    for (t.first(); !t.eof(); t.next())
        result.append(t.fieldText(QStringLiteral("Name")));
    return result;
}

// Each row is a filter text and the names expected in Name index order, since filters sets that
// index.
void TestTable::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // Two spaces after And: the grammar is expected to accept extra spaces.
    const QString figs = QStringLiteral("Collection = 'Figurines' And  ");
    // Name order ignores case: Bell, bell tower, BELLS, Blue bell, O'Brien's jug.
    QTest::newRow("collection") << "Collection = 'Figurines'"
                                << QStringList{"Bell", "bell tower", "BELLS", "Blue bell", "O'Brien's jug"};
    QTest::newRow("collection in other case")
        << "Collection = 'FIGURINES'" << QStringList{"Bell", "bell tower", "BELLS", "Blue bell", "O'Brien's jug"};
    // A trailing * makes a prefix match that ignores case and, with no Collection clause, spans
    // collections. Blue bell does not start with bell.
    QTest::newRow("prefix match across collections")
        << "Name = 'bell*'" << QStringList{"Bell", "Bell stamp", "bell tower", "BELLS"};
    QTest::newRow("find text clause") << figs + "Name = 'bell*'" << QStringList{"Bell", "bell tower", "BELLS"};
    QTest::newRow("lower-case and") << "Collection = 'Stamps' and Name = 'BELL STAMP'" << QStringList{"Bell stamp"};
    // Quantity is a text column, so 5* is a text prefix: 5, 50 and 5 pieces all match.
    QTest::newRow("text number prefix") << figs + "Quantity = '5*'" << QStringList{"Bell", "bell tower", "BELLS"};
    // A money column takes an unquoted number and matches it exactly, so 12.5 finds Bell but not
    // BELLS at 12.55.
    QTest::newRow("money number") << figs + "RetailPrice = 12.5" << QStringList{"Bell"};
    QTest::newRow("money negative") << figs + "RetailPrice = -3" << QStringList{"Blue bell"};
    // 0 also matches items with no price: bell tower and O'Brien's jug were added without
    // RetailPrice.
    QTest::newRow("money zero matches unset") << figs + "RetailPrice = 0" << QStringList{"bell tower", "O'Brien's jug"};
    QTest::newRow("yes") << figs + "LimitedEdition = TRUE" << QStringList{"Bell"};
    // FALSE matches items set to false and items left unset, so only Bell, set to true, is
    // missing.
    QTest::newRow("no includes unset") << figs + "LimitedEdition = FALSE"
                                       << QStringList{"bell tower", "BELLS", "Blue bell", "O'Brien's jug"};
    QTest::newRow("check box") << figs + "Check1 = TRUE" << QStringList{"O'Brien's jug"};
    // Two apostrophes in a quoted text stand for one. Without *, the whole name must match,
    // ignoring case.
    QTest::newRow("doubled apostrophe") << "Name = 'o''brien''s JUG'" << QStringList{"O'Brien's jug"};
    QTest::newRow("doubled apostrophe prefix") << figs + "Name = 'O''Br*'" << QStringList{"O'Brien's jug"};
    // No match gives an empty list, not an error.
    QTest::newRow("no match") << figs + "Name = 'zzz*'" << QStringList{};
    // Symbols sort before digits and letters.
    QTest::newRow("empty filter text is no filter") << "  " << QStringList{QStringLiteral("\U0001F514 ring"),
                                                                           "Bell",
                                                                           "Bell stamp",
                                                                           "bell tower",
                                                                           "BELLS",
                                                                           "Blue bell",
                                                                           "O'Brien's jug"};
    // like uses % as its wildcard, and the match ignores case, as Bell and BELLS show.
    QTest::newRow("like, percent anywhere") << figs + "Name like '%bell%'"
                                            << QStringList{"Bell", "bell tower", "BELLS", "Blue bell"};
    // An underscore matches only an underscore here, so Bell_ finds neither Bell nor BELLS.
    QTest::newRow("like, underscore is itself") << figs + "Name like 'Bell_'" << QStringList{};
    // Upper-case LIKE is accepted, and doubled apostrophes work inside like patterns just as in =
    // patterns.
    QTest::newRow("like, apostrophe and percent") << "Name LIKE 'o''brien''s%'" << QStringList{"O'Brien's jug"};
    // The prefix is the bell symbol, a space and r. It must match even though the symbol takes two
    // UTF-16 units.
    QTest::newRow("prefix beyond the basic plane")
        << QStringLiteral("Name = '\U0001F514 r*'") << QStringList{QStringLiteral("\U0001F514 ring")};
}

// Index, filter and the filtered flag are all set before open, which applies them.
void TestTable::filters()
{
    QFETCH(QString, filter);
    Table &t = *db->dm().CollectionsTable;
    t.setIndexName(QStringLiteral("Name"));
    t.setFilter(filter);
    t.setFiltered(true);
    t.open();
    QTEST(names(t), "expected");
    // recordCount must equal the number of rows stepped through.
    QCOMPARE(t.recordCount(), names(t).size());
}

// Each bad filter comes with a piece of text that the error must contain, besides the filter
// itself.
void TestTable::badFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("open quote") << "Name = 'abc"
                                << "not closed";
    // RetailPrice given a bare word is refused with a message about money.
    QTest::newRow("number field with text") << "Collection = 'F' And  RetailPrice = abc"
                                            << "money";
    QTest::newRow("number with letters") << "RetailPrice = 12abc"
                                         << "12abc";
    QTest::newRow("yes/no with yes") << "LimitedEdition = yes"
                                     << "TRUE or FALSE";
    QTest::newRow("unknown column") << "Colour = 'red'"
                                    << "Colour";
    QTest::newRow("missing equals") << "Name 'x'"
                                    << "'='";
    // Only and joins clauses. A filter using or is refused with a message that names and.
    QTest::newRow("or is not filter grammar") << "Name = 'a' or Name = 'b'"
                                              << "'and'";
    // The semicolon and the SQL after the quoted text are refused at the point where and was
    // expected.
    QTest::newRow("sql injection stays text") << "Name = 'x'; DROP TABLE Collection; --'"
                                              << "'and'";
    // like applies to text columns only, not to money.
    QTest::newRow("like on money") << "RetailPrice like '1%'"
                                   << "cannot be matched with like";
    QTest::newRow("like without quotes") << "Name like bell"
                                         << "quoted pattern";
}

// open must throw for each bad filter, quote the filter and name the problem, and leave the table
// closed.
void TestTable::badFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, mentions);
    Table &t = *db->dm().CollectionsTable;
    t.setFilter(filter);
    t.setFiltered(true);
    try {
        t.open();
        QFAIL("the filter was accepted");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(filter), qPrintable(e.text()));
        QVERIFY2(e.text().contains(mentions), qPrintable(e.text()));
    }
    QVERIFY(!t.isOpen());
    // reset clears the filter, so the next open returns all seven items.
    t.reset();
    t.open();
    QCOMPARE(t.recordCount(), 7);
}

void TestTable::listFilter()
{
    Table &lists = *db->dm().ListsTable;
    lists.open();
    // insertRecord fills columns in order: Collection, DataFieldNumber, then the value read below
    // as Values.
    lists.insertRecord({"Figurines", 1, "Red"});
    lists.insertRecord({"Figurines", 2, "Acme"});
    lists.insertRecord({"Stamps", 1, "Blue"});
    lists.insertRecord({"Figurines", 1, "Green"});
    lists.close();
    // The index and filter are set after close and take effect at the next open.
    lists.setIndexName(QStringLiteral("Collection"));
    lists.setFilter(QStringLiteral("Collection = 'Figurines' and DataFieldNumber = 1"));
    lists.setFiltered(true);
    lists.open();
    QStringList values;
    for (lists.first(); !lists.eof(); lists.next())
        values.append(lists.fieldText(QStringLiteral("Values")));
    // Red and Green share the same Collection key and come back in the order they were inserted.
    QCOMPARE(values, (QStringList{"Red", "Green"}));
}

void TestTable::stepping()
{
    // Without setIndexName, rows come in the order they were added.
    Table &t = *db->dm().CollectionsTable;
    t.setFilter(QStringLiteral("Collection = 'Figurines'"));
    t.setFiltered(true);
    t.open();
    // Right after open, the first row is current with bof set and eof clear.
    QVERIFY(t.bof());
    QVERIFY(!t.eof());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Bell")); // primary order: as added
    // last sets eof while the last row stays current.
    t.last();
    QVERIFY(t.eof());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("O'Brien's jug"));
    t.prior();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Blue bell"));
    // Starting from Blue bell, the first next reaches the last row and the second sets eof without
    // moving.
    t.next();
    t.next();
    QVERIFY(t.eof());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("O'Brien's jug"));
    t.first();
    // prior at the first row sets bof and keeps the first row current.
    t.prior();
    QVERIFY(t.bof());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Bell"));
    // A closed table reads as empty text, but stepping it throws StoreError.
    t.close();
    QCOMPARE(t.fieldText("Name"), QString());
    QVERIFY_THROWS_EXCEPTION(StoreError, t.next());
}

void TestTable::ordersAndLocate()
{
    Table &t = *db->dm().CollectionsTable;
    // In Collection order the Figurines come first and Stamps last, with ties kept in the order
    // the items were added.
    t.setIndexName(QStringLiteral("Collection"));
    t.open();
    QCOMPARE(t.fieldText("Collection"), QStringLiteral("Figurines"));
    t.last();
    QCOMPARE(t.fieldText("Collection"), QStringLiteral("Stamps"));
    // The third argument true makes locate ignore case. With false, the same search fails and the
    // current row does not move.
    QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("blue BELL"), true));
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Blue bell"));
    QVERIFY(!t.locate(QStringLiteral("Name"), QStringLiteral("blue BELL"), false));
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Blue bell"));
    // next continues in Collection order, where O'Brien's jug was added after Blue bell.
    t.next();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("O'Brien's jug"));
    // Naming an index that does not exist throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setIndexName(QStringLiteral("Price")));
}

void TestTable::editingAndHooks()
{
    Table &t = *db->dm().CollectionsTable;
    int posts = 0;
    int deletes = 0;
    // The hooks count calls into local variables captured by reference.
    t.setAfterPost([&] { ++posts; });
    t.setAfterDelete([&] { ++deletes; });
    t.setIndexName(QStringLiteral("Name"));
    t.setFilter(QStringLiteral("Collection = 'Figurines'"));
    t.setFiltered(true);
    t.open();
    // Edits the first row, Bell. The new value can be read before post.
    t.edit();
    t.setFieldText("Name", QStringLiteral("Zither"));
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Zither"));
    t.post();
    QCOMPARE(posts, 1);
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Zither"));
    t.next(); // the renamed row moved to the end of the name order
    QVERIFY(t.eof());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Zither"));

    // insert starts a new row. After post the new row is current, and Anvil sorts first, making
    // six Figurines.
    t.insert();
    t.setFieldText("Name", QStringLiteral("Anvil"));
    t.setFieldText("Collection", QStringLiteral("Figurines"));
    t.post();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Anvil"));
    t.first();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Anvil"));
    QCOMPARE(t.recordCount(), 6);

    // cancel drops the edit and shows the stored name again.
    t.edit();
    t.setFieldText("Name", QStringLiteral("Changed"));
    t.cancel();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Anvil"));
    // remove calls the delete hook and leaves no row in edit mode, so setFieldText then throws.
    t.remove();
    QCOMPARE(deletes, 1);
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setFieldText("Name", QStringLiteral("not editing")));
    // reset clears both the filter and the index name.
    t.reset();
    QVERIFY(!t.filtered());
    QCOMPARE(t.indexName(), QString());
}

void TestTable::deleteMakesNextCurrent()
{
    Table &t = *db->dm().CollectionsTable;
    t.setIndexName(QStringLiteral("Name"));
    t.setFilter(QStringLiteral("Collection = 'Figurines'"));
    t.setFiltered(true);
    t.open();
    // From Bell, next reaches bell tower in Name order. Removing it makes BELLS, the row after it,
    // current.
    t.next(); // bell tower
    t.remove();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("BELLS"));
    QCOMPARE(t.recordCount(), 4);
    t.last();
    // Removing the last row, O'Brien's jug, makes the row before it, Blue bell, current.
    t.remove();
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Blue bell"));
    // Removing until nothing is left ends at eof, and one more remove throws.
    while (t.recordCount() > 0)
        t.remove();
    QVERIFY(t.eof());
    QVERIFY_THROWS_EXCEPTION(StoreError, t.remove());
}

void TestTable::editOnEmptyTableStartsRow()
{
    Table &options = *db->dm().OptionsTable;
    // Options is emptied directly through QSqlQuery, without going through Table.
    QSqlQuery(db->dm().database()).exec(QStringLiteral("DELETE FROM Options"));
    options.open();
    QVERIFY(options.eof());
    // edit on an empty table switches to Insert instead of failing, so post adds the first row.
    options.edit();
    QCOMPARE(options.state(), Table::State::Insert);
    options.setFieldText("ReportTitle", QStringLiteral("Mine"));
    options.post();
    options.close();
    options.open();
    QCOMPARE(options.recordCount(), 1);
    QCOMPARE(options.fieldText("ReportTitle"), QStringLiteral("Mine"));
}

void TestTable::insertRecordAndTypedColumns()
{
    Table &t = *db->dm().CollectionsTable;
    t.open();
    // A null QVariant for ID, then values by position; the checks show Name second and Series
    // fourth. currentKey is then a positive ID from the database.
    t.insertRecord({QVariant(), "Spoon", "Cutlery", "Silver"});
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Spoon"));
    QCOMPARE(t.fieldText("Series"), QStringLiteral("Silver"));
    QCOMPARE(t.fieldText("Manufacturer"), QString());
    // An unset money column reads as a default Money and as empty text. An unset logical column
    // reads as false and as empty text.
    QCOMPARE(t.fieldMoney("RetailPrice"), Money());
    QCOMPARE(t.fieldText("RetailPrice"), QString());
    QCOMPARE(t.fieldBool("Check3"), false);
    QCOMPARE(t.fieldText("Check3"), QString());
    QVERIFY(t.currentKey() > 0);

    t.edit();
    // A value with eight integer digits and four decimals must read back unchanged.
    t.setFieldMoney("CurrentValue", *Money::fromText("99999999.9999"));
    // Money set from text keeps its sign and all four decimals.
    t.setFieldText("PurchasePrice", QStringLiteral("-0.0001"));
    t.setFieldBool("Check3", true);
    t.post();
    QCOMPARE(t.fieldMoney("CurrentValue").toPlainString(), QStringLiteral("99999999.9999"));
    QCOMPARE(t.fieldText("PurchasePrice"), QStringLiteral("-0.0001"));
    // A logical column set to true reads back as the text True.
    QCOMPARE(t.fieldText("Check3"), QStringLiteral("True"));
    t.edit();
    // While editing, text that is not money is refused, and so is an unknown column.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setFieldText("RetailPrice", QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setFieldText("NoSuchColumn", QStringLiteral("x")));
    t.cancel();
}

void TestTable::unchangedSaveKeepsRowExactly()
{
    // Saving a row after writing back each column's own value must leave the stored row exactly as
    // it was, including which columns are NULL and which hold empty text or 0.
    QSqlQuery raw(db->dm().database());
    QVERIFY(raw.exec(QStringLiteral("INSERT INTO Collection (Name, Collection, Series, Text1, RetailPrice, Check1) "
                                    "VALUES ('Raw', 'Figurines', '', NULL, NULL, 0)")));
    // Writes NULL as <null>, so that NULL and an empty string compare as different.
    auto snapshot = [&] {
        QSqlQuery q(db->dm().database());
        q.exec(QStringLiteral("SELECT * FROM Collection WHERE Name = 'Raw'"));
        q.next();
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return values;
    };
    const QStringList before = snapshot();
    Table &t = *db->dm().CollectionsTable;
    t.open();
    QVERIFY(t.locate("Name", QStringLiteral("Raw")));
    t.edit();
    // Each column is read and written back through the setter that matches its type. ID is
    // skipped.
    for (const QString &column : FieldCatalogue::itemColumns()) {
        if (column == u"ID")
            continue;
        if (FieldCatalogue::isMoneyColumn(column))
            t.setFieldMoney(column, t.fieldMoney(column));
        else if (FieldCatalogue::isLogicalColumn(column))
            t.setFieldBool(column, t.fieldBool(column));
        else
            t.setFieldText(column, t.fieldText(column));
    }
    t.post();
    QCOMPARE(snapshot(), before);
}

void TestTable::failedPostKeepsTypedValues()
{
    QSqlQuery raw(db->dm().database());
    // The trigger makes every insert fail with its own message.
    QVERIFY(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Collection "
                                    "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    Table &t = *db->dm().CollectionsTable;
    t.open();
    t.insert();
    t.setFieldText("Name", QStringLiteral("Typed"));
    try {
        t.post();
        QFAIL("the insert was not refused");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("disk is full")), qPrintable(e.text()));
    }
    // After the failed post the row stays in Insert with its typed Name, and cancel then leaves
    // the seven rows unchanged.
    QCOMPARE(t.state(), Table::State::Insert);
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Typed"));
    t.cancel();
    QCOMPARE(t.recordCount(), 7);
}

void TestTable::refusedWriteSaysWhy_data()
{
    QTest::addColumn<bool>("full"); // the database is full, rather than the value too large for it
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("reason");
    QTest::newRow("value too large, new row") << false << false << "string or blob too big";
    QTest::newRow("value too large, edited row") << false << true << "string or blob too big";
    QTest::newRow("database full, new row") << true << false << "database or disk is full";
    QTest::newRow("database full, edited row") << true << true << "database or disk is full";
}

// The database's own reason reaches the caller, and nothing is stored in place of the refused value.
void TestTable::refusedWriteSaysWhy()
{
    QFETCH(bool, full);
    QFETCH(bool, editing);
    QFETCH(QString, reason);
    QSqlDatabase database = db->dm().database();
    QSqlQuery raw(database);
    if (full) {
        // Setting max_page_count to the current page count stops the file from growing, so the
        // 100000-character write fails as full.
        QVERIFY(raw.exec(QStringLiteral("PRAGMA page_count")) && raw.next());
        QVERIFY(raw.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(raw.value(0).toInt())));
    } else {
        // Otherwise the longest allowed string or blob is 5000 bytes, far below the Notes value.
        sqlite3_limit(SqliteStatement::handle(database), SQLITE_LIMIT_LENGTH, 5000);
    }
    Table &t = *db->dm().CollectionsTable;
    t.open();
    // edit changes the current row and insert adds a new one; both then set Name as well as Notes.
    if (editing)
        t.edit();
    else
        t.insert();
    t.setFieldText("Name", QStringLiteral("Changed"));
    t.setFieldText("Notes", QString(100000, u'n'));
    try {
        t.post();
        QFAIL("the write was not refused");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
    }
    t.cancel();
    t.close();
    // After cancel and close, a raw count checks that there are still seven rows, none renamed to
    // Changed, and no Notes stored.
    QVERIFY(raw.exec(QStringLiteral("SELECT count(*), sum(Name = 'Changed'), sum(Notes IS NOT NULL) FROM Collection")));
    QVERIFY(raw.next());
    QCOMPARE(raw.value(0).toInt(), 7);
    QCOMPARE(raw.value(1).toInt(), 0);
    QCOMPARE(raw.value(2).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestTable)
#include "TestTable.moc"
