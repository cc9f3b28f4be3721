// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/OptionValues.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

// Checks opening a database folder, creating tables, refusing files it must not touch, and loading
// options and field layouts into the global records.
class TestDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void freshFolderGetsCoreTables();
    void createsMissingDesignerTablesOnce();
    void designerTableFailuresSayWhy();
    void reopenKeepsData();
    void damagedFileIsLeftAlone();
    void unwritableFolderIsRefused();
    void newerDatabaseIsRefused();
    void loadOptions();
    void optionsWithoutRowReadEmpty();
    void fieldLayoutDefaults();
    void fieldLayoutOrdersByTopThenLeft();
    void fieldLayoutUnknownCollectionChangesNothing();
    void fieldLayoutRowOutOfRangeStops();
    void dataDictionary();
    void foreignObjectsNamedAtOpening_data();
    void foreignObjectsNamedAtOpening();

private:
    static void setField(TestDatabase &db, const QString &collection, int number, const QString &column,
                         const QVariant &value);
};

void TestDataModule::freshFolderGetsCoreTables()
{
    TestDatabase db;
    QVERIFY(db.opened);
    for (const char *table : {"Collection", "CollectionType", "FieldSetup", "Lists", "Options"})
        QVERIFY2(db.dm().tableExists(QString::fromLatin1(table)), table);
    // "Collection.DB" also answers as a table name, the same name the data dictionary records.
    QVERIFY(db.dm().tableExists(QStringLiteral("Collection.DB")));
    // The designer tables appear only with DataModule1Create, not on opening.
    QVERIFY(!db.dm().tableExists(QStringLiteral("GridTable")));
    Table &options = *db.dm().OptionsTable;
    options.open();
    // Opening adds exactly one options row, with Centered and HTabs on.
    QCOMPARE(options.recordCount(), 1);
    QCOMPARE(options.fieldBool("Centered"), true);
    QCOMPARE(options.fieldBool("HTabs"), true);
    QCOMPARE(options.fieldBool("AutoClear"), false);
    QCOMPARE(options.fieldText("DefaultCollection"), QString());
}

void TestDataModule::createsMissingDesignerTablesOnce()
{
    TestDatabase db;
    // DataModule1Create returns one message for each table it failed to make; an empty list means
    // all three exist.
    QCOMPARE(db.dm().DataModule1Create(), QStringList());
    for (const char *table : {"FolderTable", "ItemTable", "GridTable"})
        QVERIFY2(db.dm().tableExists(QString::fromLatin1(table)), table);
    Table &grid = *db.dm().GridTable;
    grid.open();
    grid.insertRecord({"Figurines", "1;2;3"});
    grid.close();
    // A second run on existing tables succeeds with no messages.
    QCOMPARE(db.dm().DataModule1Create(), QStringList());
    grid.open();
    QCOMPARE(grid.recordCount(), 1); // an existing table is not replaced
    grid.close();
    grid.open();
    QVERIFY_THROWS_EXCEPTION(StoreError, grid.insertRecord({"Figurines", "4"})); // its primary index holds
}

void TestDataModule::designerTableFailuresSayWhy()
{
    TestDatabase db;
    sqlite3 *handle = SqliteStatement::handle(db.dm().database());
    // A lambda without captures converts to the plain function pointer sqlite3_set_authorizer
    // takes; it denies table creation only.
    auto refuseNewTables = [](void *, int action, const char *, const char *, const char *, const char *) {
        return action == SQLITE_CREATE_TABLE ? SQLITE_DENY : SQLITE_OK;
    };
    sqlite3_set_authorizer(handle, refuseNewTables, nullptr);
    const QStringList failures = db.dm().DataModule1Create();
    // The authorizer is removed at once, so later statements on this handle are not denied.
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    QCOMPARE(failures.size(), 3);
    // Each message names the table, then a blank line, then SQLite's reason.
    QVERIFY2(failures[0].startsWith(QStringLiteral("Could not create Folder table\n\n")), qPrintable(failures[0]));
    for (const QString &failure : failures)
        QVERIFY2(failure.contains(QStringLiteral("not authorized")), qPrintable(failure));
}

void TestDataModule::reopenKeepsData()
{
    QTemporaryDir dir;
    {
        // The inner scope closes the first module before the second opens the same folder.
        TDataModule1 dm(dir.path());
        QString error;
        QVERIFY(dm.open(&error));
        dm.CollTypesTable->open();
        dm.CollTypesTable->insertRecord({"Stamps"});
    }
    TDataModule1 dm(dir.path());
    QString error;
    QVERIFY(dm.open(&error));
    dm.CollTypesTable->open();
    QCOMPARE(dm.CollTypesTable->recordCount(), 1);
    dm.OptionsTable->open();
    // Reopening keeps the single options row instead of adding another.
    QCOMPARE(dm.OptionsTable->recordCount(), 1);
}

void TestDataModule::damagedFileIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Curiodex.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 5400 bytes of plain text with no SQLite header.
    const QByteArray garbage = QByteArray("this is no database at all ").repeated(200);
    file.write(garbage);
    file.close();

    TDataModule1 dm(dir.path());
    QString error;
    QVERIFY(!dm.open(&error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("damaged")), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A refused open must leave the file byte for byte as it was.
    QCOMPARE(file.readAll(), garbage);
}

void TestDataModule::unwritableFolderIsRefused()
{
    QTemporaryDir parent;
    TDataModule1 blocked(UncreatableFolder(parent));
    QString blockedError;
    QVERIFY(!blocked.open(&blockedError));
    QVERIFY2(blockedError.contains(QStringLiteral("could not be created")), qPrintable(blockedError));

    // The superuser ignores mode bits, so the read-only folder would still be writable.
    if (geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    QTemporaryDir dir;
    // Read and enter only, no write.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TDataModule1 dm(dir.path());
    QString error;
    QVERIFY(!dm.open(&error));
    QVERIFY2(error.contains(QStringLiteral("cannot be written")), qPrintable(error));
    // Write permission is restored so that QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A database of a newer version is refused before anything is set on it: the file keeps every byte.
void TestDataModule::newerDatabaseIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Curiodex.db"));
    {
        // Written in the database's plain journal mode, which opening for use would change.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Future (Value TEXT)")));
        // user_version 99 marks the schema as newer than the program accepts.
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 99")));
        q.finish();
        db.close();
    }
    // Removed only after the handle's scope has ended, so no QSqlDatabase copy still uses the
    // connection.
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    {
        TDataModule1 dm(dir.path());
        QString error;
        QVERIFY(!dm.open(&error));
        QVERIFY2(error.contains(QStringLiteral("newer version")), qPrintable(error));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // No write-ahead log file appears, so the journal mode of the refused file was never switched.
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void TestDataModule::loadOptions()
{
    TestDatabase db;
    Table &options = *db.dm().OptionsTable;
    options.open();
    options.edit();
    // Each field written here differs from its default in freshFolderGetsCoreTables, so a load
    // that ignored the row would fail.
    options.setFieldText("BackgroundPicture", QStringLiteral("/pictures/shelf.jpg"));
    options.setFieldBool("Centered", false);
    options.setFieldText("ReportTitle", QStringLiteral("My Things"));
    options.setFieldText("DefaultCollection", QStringLiteral("Stamps"));
    options.setFieldBool("AutoClear", true);
    options.post();
    options.close();
    // LoadOptions copies the options row into the global SysConfigRec.
    db.dm().LoadOptions();
    QCOMPARE(SysConfigRec.BackgroundPicture, QStringLiteral("/pictures/shelf.jpg"));
    QCOMPARE(SysConfigRec.Centered, false);
    QCOMPARE(SysConfigRec.ReportTitle, QStringLiteral("My Things"));
    QCOMPARE(SysConfigRec.DefaultCollection, QStringLiteral("Stamps"));
    QCOMPARE(SysConfigRec.AutoClear, true);
    // HTabs was not edited, so it keeps its seeded true.
    QCOMPARE(SysConfigRec.HTabs, true);
    // An empty pictures folder reads as the user's pictures folder, in memory only.
    QCOMPARE(SysConfigRec.PicturesDirectory, defaultPicturesDirectory());
    options.open();
    QCOMPARE(options.fieldText("PicturesDirectory"), QString());
    // The row itself is still there after loading.
    QVERIFY(!options.isEmpty());
}

void TestDataModule::optionsWithoutRowReadEmpty()
{
    TestDatabase db;
    QSqlQuery(db.dm().database()).exec(QStringLiteral("DELETE FROM Options"));
    // A stale value shows whether LoadOptions clears fields or leaves them alone when there is no
    // row.
    SysConfigRec.ReportTitle = QStringLiteral("left over");
    db.dm().LoadOptions();
    QCOMPARE(SysConfigRec.ReportTitle, QString());
    // With no row, Centered reads false rather than the seeded true.
    QCOMPARE(SysConfigRec.Centered, false);
    QCOMPARE(SysConfigRec.PicturesDirectory, defaultPicturesDirectory());
}

// Changes one FieldSetup cell for one field of one collection; the column name is spliced into the
// SQL because placeholders bind only values.
void TestDataModule::setField(TestDatabase &db, const QString &collection, int number, const QString &column,
                              const QVariant &value)
{
    QSqlQuery q(db.dm().database());
    QVERIFY(q.prepare(
        QStringLiteral("UPDATE FieldSetup SET %1 = ? WHERE Collection = ? AND DataFieldNumber = ?").arg(column)));
    q.addBindValue(value);
    q.addBindValue(collection);
    q.addBindValue(number);
    QVERIFY(q.exec());
}

void TestDataModule::fieldLayoutDefaults()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Figurines"));
    db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
    // Each field of a new collection keeps the catalogue's label and position and is visible.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        QCOMPARE(FieldLayout[n].Label, FieldCatalogue::defaultLabel(n));
        QCOMPARE(FieldLayout[n].LeftPosition, FieldCatalogue::defaultLeft(n));
        QCOMPARE(FieldLayout[n].TopPosition, FieldCatalogue::defaultTop(n));
        QVERIFY(FieldLayout[n].IsVisible);
    }
    // Tab order counts per page: fields 0–20 take 0–20, field 21 starts again at 0, so field 45
    // gets 45 − 21 = 24.
    QCOMPARE(FieldLayout[0].TabOrder, 0);
    QCOMPARE(FieldLayout[1].TabOrder, 1);
    QCOMPARE(FieldLayout[2].TabOrder, 2);
    QCOMPARE(FieldLayout[3].TabOrder, 3);
    QCOMPARE(FieldLayout[20].TabOrder, 20);
    QCOMPARE(FieldLayout[21].TabOrder, 0);
    QCOMPARE(FieldLayout[45].TabOrder, 24);
    QCOMPARE(FieldLayout[14].Label, QStringLiteral("Date Produced"));
}

void TestDataModule::fieldLayoutOrdersByTopThenLeft()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Figurines"));
    setField(db, "Figurines", 19, "TopPosition", 2);  // Material moved above every other field
    setField(db, "Figurines", 2, "LeftPosition", 10); // Manufacturer now left of Name on the first row
    setField(db, "Figurines", 5, "DataFieldLabel", QStringLiteral("A label of thirty-five characters!!"));
    setField(db, "Figurines", 7, "IsVisible", false);
    db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
    // Field 19 now comes first; field 2, at left 10, comes before Name (field 0) on the same row,
    // and field 1 follows.
    QCOMPARE(FieldLayout[19].TabOrder, 0);
    QCOMPARE(FieldLayout[2].TabOrder, 1);
    QCOMPARE(FieldLayout[0].TabOrder, 2);
    QCOMPARE(FieldLayout[1].TabOrder, 3);
    // Labels are cut to 30 characters, so the 35-character label loses its last five.
    QCOMPARE(FieldLayout[5].Label, QStringLiteral("A label of thirty-five charact"));
    QCOMPARE(FieldLayout[5].Label.size(), 30);
    QCOMPARE(FieldLayout[7].IsVisible, false);
}

void TestDataModule::fieldLayoutUnknownCollectionChangesNothing()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Figurines"));
    setField(db, "Figurines", 0, "DataFieldLabel", QStringLiteral("Title"));
    db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
    // A copy of the layout just loaded, for comparison.
    const FieldLayoutTable before = FieldLayout;
    // No FieldSetup rows match, so the global layout keeps the Figurines values.
    db.dm().LoadFieldLayout(QStringLiteral("Nothing Here"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Title"));
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        QCOMPARE(FieldLayout[n].TabOrder, before[n].TabOrder);
}

void TestDataModule::fieldLayoutRowOutOfRangeStops()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Figurines"));
    // Field 3's row now claims number 52, which lies outside the field table.
    setField(db, "Figurines", 3, "DataFieldNumber", 52);
    try {
        // The load must throw; QFAIL runs only if it returns normally.
        db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
        QFAIL("the load went on");
    } catch (const StoreError &e) {
        // The error names the offending number.
        QVERIFY2(e.text().contains(QStringLiteral("52")), qPrintable(e.text()));
    }
    QCOMPARE(FieldLayout[45].Label, QString()); // the second page was never reached
    // The shared query is closed even though the load left through an exception.
    QVERIFY(!db.dm().FieldSetupQuery->isOpen());
}

void TestDataModule::dataDictionary()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Figurines"));
    db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
    // Rebuilds the dictionary in this order: table list, item table registration, field list, then
    // filling.
    auto rebuild = [&] {
        db.dm().CreateTableTable();
        db.dm().RegisterItemTable(QStringLiteral("Figurines"));
        db.dm().CreateFieldTable();
        db.dm().FillDataDictionary();
    };
    // Built twice, the second time after a label change, to show that a rebuild replaces rows
    // rather than adding them.
    rebuild();
    setField(db, "Figurines", 14, "DataFieldLabel", QStringLiteral("Year Made"));
    db.dm().LoadFieldLayout(QStringLiteral("Figurines"));
    rebuild();

    Table &tables = *db.dm().TableTable;
    tables.open();
    // Still one table row after two rebuilds.
    QCOMPARE(tables.recordCount(), 1);
    QCOMPARE(tables.fieldText("TableName"), QStringLiteral("Collection.DB"));
    QCOMPARE(tables.fieldText("TableAlias"), QStringLiteral("Figurines"));

    Query &q = *db.dm().CollectionsQuery;
    q.setSql({"select * from FieldTable"});
    q.open();
    // 55 field rows, not twice that.
    QCOMPARE(q.recordCount(), 55);
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (const char *c : {"TableName", "FieldName", "FieldAlias", "Selectable", "Searchable", "Sortable",
                              "DataType", "AutoSearch", "Mandatory"})
            cells.append(q.fieldText(QString::fromLatin1(c)));
        rows.append(cells.join(u'|'));
    }
    q.close();
    QCOMPARE(rows.at(0), QStringLiteral("Collection.DB|ID|ID|F|F|F|dtAutoinc|F|F"));
    QCOMPARE(rows.at(1), QStringLiteral("Collection.DB|Name|Name|T|T|T|dtString|F|F"));
    // FieldAlias takes the layout's label, not the column name.
    QCOMPARE(rows.at(2), QStringLiteral("Collection.DB|Collection|Collection Name|T|T|T|dtString|F|F"));
    QCOMPARE(rows.at(5), QStringLiteral("Collection.DB|RetailPrice|Retail Price|T|T|T|dtCurrency|F|F"));
    // Quantity's alias follows the label changed before the second rebuild.
    QCOMPARE(rows.at(16), QStringLiteral("Collection.DB|Quantity|Year Made|T|T|T|dtString|F|F"));
    QCOMPARE(rows.at(22), QStringLiteral("Collection.DB|LimitedEdition|Limited Edition|T|T|T|dtBoolean|F|F"));
    QCOMPARE(rows.at(47), QStringLiteral("Collection.DB|Check3|Checkbox3|T|T|T|dtBoolean|F|F"));
    // Images are not sortable; Notes, a memo, is neither searchable nor sortable.
    QCOMPARE(rows.at(48), QStringLiteral("Collection.DB|Image1|Image1|T|T|F|dtString|F|F"));
    QCOMPARE(rows.at(54), QStringLiteral("Collection.DB|Notes|Notes|T|F|F|dtMemo|F|F"));
}

void TestDataModule::foreignObjectsNamedAtOpening_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("foreign");
    // When only the program's own objects exist, nothing is reported.
    QTest::newRow("every table of the program") << QString() << QStringList();
    QTest::newRow("trigger") << "CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection; END"
                             << QStringList{"the trigger \"Wipe\" on Collection"};
    QTest::newRow("view") << "CREATE VIEW Names AS SELECT Name FROM Collection" << QStringList{"the view \"Names\""};
    // UNIQUE makes SQLite build an automatic index, which is not listed; only the table is.
    QTest::newRow("table and index") << "CREATE TABLE Mine (x UNIQUE)" << QStringList{"the table \"Mine\""};
    QTest::newRow("index") << "CREATE INDEX Mine ON Lists (\"Values\")" << QStringList{"the index \"Mine\" on Lists"};
}

void TestDataModule::foreignObjectsNamedAtOpening()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, foreign);
    QTemporaryDir dir;
    QString error;
    {
        TDataModule1 dm(dir.path());
        QVERIFY(dm.open(&error));
        // Every table the program makes, so none of its own is taken for a foreign one.
        QCOMPARE(dm.DataModule1Create(), QStringList());
        dm.CreateTableTable();
        dm.CreateFieldTable();
        // The options row is written too, so every object the program owns exists before the
        // foreign statement runs.
        OptionValues::write(dm.database(), SysConfigRecord{});
        if (!statement.isEmpty()) {
            QSqlQuery q(dm.database());
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        }
    }
    // Foreign objects are found when the folder is opened again.
    TDataModule1 dm(dir.path());
    QVERIFY(dm.open(&error));
    QCOMPARE(dm.foreignObjects(), foreign);
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "TestDataModule.moc"
