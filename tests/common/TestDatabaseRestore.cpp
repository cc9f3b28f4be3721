// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DamagedCopy.h"
#include "common/DatabaseBackup.h"
#include "common/DatabaseRestore.h"
#include "common/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

// Restore puts a checked backup in place of the open data and refuses anything else untouched.
class TestDatabaseRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresIntoTheOpenData_data();
    void restoresIntoTheOpenData();
    void restoresTheOldestKeptBackup();
    void refusedFilesLeaveTheData_data();
    void refusedFilesLeaveTheData();
};

namespace {

// Lists the item names in sorted order, so the tests can compare the data before and after a
// restore or count the items.
QStringList names(TDataModule1 &dm)
{
    QStringList names;
    QSqlQuery q(QStringLiteral("SELECT Name FROM Collection ORDER BY Name"), dm.database());
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

int pageSize(const QSqlDatabase &db)
{
    QSqlQuery q(QStringLiteral("PRAGMA page_size"), db);
    return q.next() ? q.value(0).toInt() : 0;
}

// Gives the database file pages of the size; the file must not be open.
bool setPageSize(const QString &path, int size)
{
    // SQLite cannot change the page size of a database in WAL mode, so the journal is switched to
    // DELETE first. VACUUM then rebuilds the file with the new size. The statements are separated
    // by newlines, one to a line.
    return DamagedCopy::alter(path, QStringLiteral("PRAGMA journal_mode = DELETE\nPRAGMA page_size = %1\nVACUUM")
                                        .arg(size));
}

} // namespace

// version is written into the saved copy as user_version; the two page sizes let the copy and the
// data it replaces differ.
void TestDatabaseRestore::restoresIntoTheOpenData_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("dataPageSize"); // 0: as a new database has them
    QTest::addColumn<int>("copyPageSize"); // 0: as the data has them
    QTest::newRow("this version") << TDataModule1::SchemaVersion << 0 << 0;
    // Brought up to date as opening does.
    QTest::newRow("before the version was recorded") << 0 << 0 << 0;
    // A backup or a database of an earlier version has pages of another size than a new database:
    // the copy takes the pages of the data it replaces, which keeps its write-ahead log.
    QTest::newRow("copy with smaller pages") << TDataModule1::SchemaVersion << 0 << 4096;
    // Here the open data is rebuilt with 4096-byte pages, and the copy is later given the page
    // size of a new database.
    QTest::newRow("older data with smaller pages") << TDataModule1::SchemaVersion << 4096 << 0;
}

// The restore must replace the data behind the open connection, bring an older schema up to date,
// keep the page size and WAL journal of the replaced data, and keep the old data as a backup.
void TestDatabaseRestore::restoresIntoTheOpenData()
{
    QFETCH(int, version);
    QFETCH(int, dataPageSize);
    QFETCH(int, copyPageSize);
    TestDatabase t;
    QVERIFY(t.opened);
    QCOMPARE(pageSize(t.dm().database()), TDataModule1::NewPageSize);
    QString error;
    // The module is destroyed so that the file is closed before its page size is rewritten; a new
    // module then opens the rebuilt file.
    if (dataPageSize != 0) {
        const QString path = t.dm().databasePath();
        t.module.reset();
        QVERIFY(setPageSize(path, dataPageSize));
        t.module = std::make_unique<TDataModule1>(t.dir.path());
        QVERIFY2(t.dm().open(&error), qPrintable(error));
    }
    // The page size is recorded here so the test can confirm that the restored data still uses it.
    const int dataPages = pageSize(t.dm().database());
    QCOMPARE(dataPages, dataPageSize != 0 ? dataPageSize : TDataModule1::NewPageSize);
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}});
    // fill adds 300 items, so the copy saved next holds 301 names, with "Blue" first in sort
    // order.
    DamagedCopy::fill(t.dm(), QStringLiteral("Mugs"));
    const QString saved = t.dir.filePath(QStringLiteral("saved.db"));
    QVERIFY(DamagedCopy::soundCopy(t.dm(), saved));
    // A version of 0 marks a database from before the schema version was recorded, which the
    // restore must bring up to date.
    QVERIFY(DamagedCopy::alter(saved, QStringLiteral("PRAGMA user_version = %1").arg(version)));
    if (copyPageSize != 0)
        QVERIFY(setPageSize(saved, copyPageSize));
    if (dataPageSize != 0) {
        // The copy has the pages of a new database.
        QVERIFY(setPageSize(saved, TDataModule1::NewPageSize));
    }
    // This item exists only in the current data: the current data has 302 items and the copy has
    // 301, which tells the restored data apart from the data that was kept.
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Later"}});

    QString kept;
    // 10 is the number of backups to keep; kept receives the path of the backup made from the data
    // that is being replaced.
    QVERIFY2(DatabaseRestore(t.dm()).restore(saved, 10, &error, &kept), qPrintable(error));
    // The open connection sees the restored data; the data as it was is kept.
    QCOMPARE(names(t.dm()).size(), 301);
    QCOMPARE(names(t.dm()).first(), QStringLiteral("Blue"));
    QCOMPARE(pageSize(t.dm().database()), dataPages);
    {
        QSqlQuery q(QStringLiteral("PRAGMA journal_mode"), t.dm().database());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
    // Exactly one backup exists, the one made from the replaced data, and its 302 items show that
    // it was taken before the copy went in.
    QCOMPARE(DatabaseBackup::backupsIn(DatabaseBackup::folderOf(t.dir.path())), QStringList{kept});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept"));
        db.setDatabaseName(kept);
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM Collection"), db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 302);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept"));
    // After reopening, user_version reads back as the current schema version, even for the row
    // that restored version 0.
    QVERIFY2(t.dm().reopen(&error), qPrintable(error));
    {
        QSqlQuery stored(QStringLiteral("PRAGMA user_version"), t.dm().database());
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), TDataModule1::SchemaVersion);
    }
    // The restored data is written for good: a fresh module reads it.
    t.module.reset();
    // The first module is destroyed before this one opens the same folder, so this count of 301
    // comes only from the file on disk.
    TDataModule1 again(t.dir.path());
    QVERIFY(again.open(&error));
    QCOMPARE(names(again).size(), 301);
}

// Keeping the current data as a backup must not rotate away the backup being restored.
void TestDatabaseRestore::restoresTheOldestKeptBackup()
{
    // The keep count of 2 is already reached when the restore runs. The earlier timestamp makes
    // the first backup the oldest, and it was taken before any item existed, so an empty name list
    // proves that it was the backup restored.
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    QString error;
    const QString oldest = DatabaseBackup(t.dm()).toFolder(2, &error, QDateTime({2026, 1, 1}, {8, 0}));
    QVERIFY2(!oldest.isEmpty(), qPrintable(error));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}});
    QVERIFY(!DatabaseBackup(t.dm()).toFolder(2, &error, QDateTime({2026, 1, 2}, {8, 0})).isEmpty());

    QVERIFY2(DatabaseRestore(t.dm()).restore(oldest, 2, &error), qPrintable(error));
    QCOMPARE(names(t.dm()), QStringList());
}

// message only needs to appear somewhere in the error text. statements are run one per line on a
// sound copy.
void TestDatabaseRestore::refusedFilesLeaveTheData_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statements"); // run on a sound copy, one a line

    QTest::newRow("damaged") << "damaged"
                             << "cannot be restored, nothing was replaced" << QString();
    QTest::newRow("not a database") << "text"
                                    << "is not a Curiodex database. Nothing was restored." << QString();
    QTest::newRow("inconsistent") << "inconsistent"
                                  << "has 0 of its 46 field setup rows" << QString();
    QTest::newRow("missing") << "missing"
                             << "does not exist" << QString();
    QTest::newRow("the database itself") << "itself"
                                         << "is the database in use" << QString();
    // What the program did not make would run with its own statements once restored.
    QTest::newRow("trigger") << "altered"
                             << "cannot be restored, nothing was replaced:\nThe database holds an object that "
                                "Curiodex did not make: the trigger \"Wipe\" on Collection."
                             << "CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection WHERE "
                                "ID<>new.ID; END";
    // Both objects are named in one sentence, in the order the expected text gives.
    QTest::newRow("view and table") << "altered"
                                    << "the view \"Endless\", the table \"Mine\"."
                                    << "CREATE VIEW Endless AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 "
                                       "FROM r) SELECT n FROM r\nCREATE TABLE Mine (x)";
    // FieldSetup is recreated with every column except ID, and its index is rebuilt, so the
    // missing column is the only fault.
    QTest::newRow("column missing")
        << "altered"
        << "The table FieldSetup lacks the column ID."
        << "DROP TABLE FieldSetup\nCREATE TABLE \"FieldSetup\" (\"Collection\" TEXT COLLATE NOCASE, "
           "\"DataFieldNumber\" INTEGER, \"DataFieldLabel\" TEXT, \"LeftPosition\" INTEGER, \"TopPosition\" INTEGER, "
           "\"IsVisible\" INTEGER)\nCREATE INDEX \"FieldSetupCollection\" ON \"FieldSetup\" (\"Collection\" COLLATE "
           "NOCASE, \"DataFieldNumber\" COLLATE NOCASE)";
    QTest::newRow("column of its own") << "altered"
                                       << "The table Lists has the column Extra, which Curiodex does not define."
                                       << "ALTER TABLE Lists ADD COLUMN Extra TEXT";
    QTest::newRow("index of its own") << "altered"
                                      << "the index \"ByNotes\" on Collection."
                                      << "CREATE INDEX ByNotes ON Collection (Notes)";
}

// Each refused file must make restore return false with a matching error while leaving the 300
// items unchanged, and no backup may be made. This shows that the refusal comes before the current
// data is kept.
void TestDatabaseRestore::refusedFilesLeaveTheData()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, statements);
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    DamagedCopy::fill(t.dm(), QStringLiteral("Mugs"));
    QString path = t.dir.filePath(QStringLiteral("chosen.db"));
    if (kind == u"damaged") {
        QVERIFY(DamagedCopy::damagedCopy(t.dm(), path));
    } else if (kind == u"text") {
        // The QFile closes when this block ends, before the restore reads the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name,Series\nBlue,Mugs\n");
    } else if (kind == u"inconsistent") {
        QVERIFY(DamagedCopy::soundCopy(t.dm(), path));
        QVERIFY(DamagedCopy::alter(path, QStringLiteral("DELETE FROM FieldSetup")));
    } else if (kind == u"altered") {
        QVERIFY(DamagedCopy::soundCopy(t.dm(), path));
        QVERIFY(DamagedCopy::alter(path, statements));
    } else if (kind == u"itself") {
        // No file is written for this case; the chosen path is the open database's own file.
        path = t.dm().databasePath();
    }
    const QStringList before = names(t.dm());
    QString error;
    QVERIFY(!DatabaseRestore(t.dm()).restore(path, 10, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(names(t.dm()), before);
    QCOMPARE(before.size(), 300);
    QVERIFY(DatabaseBackup::backupsIn(DatabaseBackup::folderOf(t.dir.path())).isEmpty());
}

QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "TestDatabaseRestore.moc"
