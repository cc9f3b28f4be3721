// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseBackup.h"
#include "common/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Copies of the open database: whole, rotated in the backups folder, never over the database.
class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyOpensAndHoldsTheItems();
    void rotationKeepsTheNewest_data();
    void rotationKeepsTheNewest();
    void neverOverTheDatabase_data();
    void neverOverTheDatabase();
    void leftoversOfAStoppedBackupRemoved_data();
    void leftoversOfAStoppedBackupRemoved();
    void copyBeingWrittenIsLeftAlone();
};

namespace {

// The item names in a database file, read on a connection of its own.
QStringList itemNames(const QString &path)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        // Opened read-only, so reading never changes the copy and never creates a file when the
        // path is missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // Sorted by Name, so comparisons do not depend on row order.
            QSqlQuery q(QStringLiteral("SELECT Name FROM Collection ORDER BY Name"), db);
            while (q.next())
                names.append(q.value(0).toString());
        }
    }
    // Removed after the block, once `db` and its query have been destroyed.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return names;
}

void plant(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A non-empty file that is not a database, placed where a leftover would be.
    file.write(QByteArray(5000, 'p'));
}

} // namespace

void TestDatabaseBackup::copyOpensAndHoldsTheItems()
{
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}});
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Red"}});
    QString error;
    // Keep 3. The moment given fixes the file name, with hours, minutes and seconds joined by
    // dashes, as the expected path shows.
    const QString path = DatabaseBackup(t.dm()).toFolder(3, &error, QDateTime({2026, 12, 12}, {16, 30, 5}));
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(path, QDir(t.dir.path()).filePath(QStringLiteral("Backups/Curiodex 2026-12-12 16-30-05.db")));
    QCOMPARE(itemNames(path), QStringList({"Blue", "Red"}));
    // The copy stands alone, and nothing of the unfinished copy is left behind.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
    // Only the finished copy is in the backups folder.
    QCOMPARE(QDir(DatabaseBackup::folderOf(t.dir.path())).entryList(QDir::Files).size(), 1);

    const QString chosen = t.dir.filePath(QStringLiteral("chosen.db"));
    QFile old(chosen);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    // toFile replaces the text file already at the chosen path with a copy that opens as a
    // database.
    QVERIFY2(DatabaseBackup(t.dm()).toFile(chosen, &error), qPrintable(error));
    QCOMPARE(itemNames(chosen), QStringList({"Blue", "Red"}));
}

void TestDatabaseBackup::rotationKeepsTheNewest_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("taken");

    QTest::newRow("fewer than kept") << 10 << 4;
    QTest::newRow("more than kept") << 3 << 6;
    // A keep of 0 still keeps one copy, as max(keep, 1) below reflects.
    QTest::newRow("at least one") << 0 << 2;
}

void TestDatabaseBackup::rotationKeepsTheNewest()
{
    QFETCH(int, keep);
    QFETCH(int, taken);
    TestDatabase t;
    QVERIFY(t.opened);
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    QVERIFY(QDir().mkpath(folder));
    // notes.txt is no backup: rotation must leave it in place, and backupsIn must not list it.
    QFile other(QDir(folder).filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    const QDateTime start({2026, 1, 2}, {9, 59, 58});
    QStringList paths;
    for (int i = 0; i < taken; ++i) {
        QString error;
        // Two copies fall in each second.
        paths.append(DatabaseBackup(t.dm()).toFolder(keep, &error, start.addSecs(i / 2)));
        QVERIFY2(!paths.last().isEmpty(), qPrintable(error));
    }
    // Worked cases: keep 3 with 6 taken keeps the last three paths; keep 0 with 2 taken keeps 1;
    // keep 10 with 4 taken keeps all 4.
    const int kept = std::min(std::max(keep, 1), taken);
    // Two copies sharing a second must still get distinct paths, and backupsIn must return them in
    // the order they were written.
    QCOMPARE(DatabaseBackup::backupsIn(folder), paths.mid(taken - kept));
    QVERIFY(other.exists());
}

void TestDatabaseBackup::neverOverTheDatabase_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("the database") << "Curiodex.db";
    QTest::newRow("its log") << "Curiodex.db-wal";
    // The path reaches the database through "..", so toFile must resolve it before refusing.
    QTest::newRow("through the folder") << "Backups/../Curiodex.db";
}

void TestDatabaseBackup::neverOverTheDatabase()
{
    QFETCH(QString, target);
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    // Backups is created so that "Backups/.." can be resolved.
    QVERIFY(QDir(t.dir.path()).mkpath(QStringLiteral("Backups")));
    QString error;
    QVERIFY(!DatabaseBackup(t.dm()).toFile(t.dir.filePath(target), &error));
    QVERIFY(!error.isEmpty());
    // The collection added before the refused toFile is still there, one row.
    QSqlQuery q(QStringLiteral("SELECT count(*) FROM CollectionType"), t.dm().database());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

void TestDatabaseBackup::leftoversOfAStoppedBackupRemoved_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("next backup into the folder") << "folder";
    QTest::newRow("next start") << "start";
    QTest::newRow("next backup to the same file") << "file";
}

// A backup that was killed leaves its unfinished copy and the copy's journal; the next backup of
// the same kind, or the next start, removes them, and nothing else.
void TestDatabaseBackup::leftoversOfAStoppedBackupRemoved()
{
    QFETCH(QString, next);
    TestDatabase t;
    QVERIFY(t.opened);
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    QVERIFY(QDir().mkpath(folder));
    // For "file", the stopped backup went to a chosen file in the data folder; otherwise it was a
    // dated copy in the backups folder.
    const QString stopped = next == u"file" ? t.dir.filePath(QStringLiteral("chosen.db"))
                                            : QDir(folder).filePath(QStringLiteral("Curiodex 2026-01-01 08-00-00.db"));
    plant(stopped + QStringLiteral(".partial"));
    plant(stopped + QStringLiteral(".partial-journal"));
    if (next != u"file") // a journal whose copy is gone
        plant(QDir(folder).filePath(QStringLiteral("Curiodex 2026-01-02 08-00-00.db.partial-journal")));
    // notes.partial has the suffix but no backup name, so it must survive.
    plant(QDir(folder).filePath(QStringLiteral("notes.partial")));

    QString error;
    if (next == u"folder")
        QVERIFY2(!DatabaseBackup(t.dm()).toFolder(10, &error).isEmpty(), qPrintable(error));
    else if (next == u"file")
        QVERIFY2(DatabaseBackup(t.dm()).toFile(stopped, &error), qPrintable(error));
    else
        QCOMPARE(DatabaseBackup::removeLeftovers(folder).size(), 3);
    QVERIFY(!QFileInfo::exists(stopped + QStringLiteral(".partial")));
    QVERIFY(!QFileInfo::exists(stopped + QStringLiteral(".partial-journal")));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("notes.partial"))));
    // The pattern also matches the -journal leftovers, so only notes.partial may remain.
    QStringList partials = QDir(folder).entryList({QStringLiteral("*.partial*")}, QDir::Files);
    QCOMPARE(partials, QStringList{"notes.partial"});
}

// Another backup writing its copy now holds the copy's lock: its files are not taken from it.
void TestDatabaseBackup::copyBeingWrittenIsLeftAlone()
{
    TestDatabase t;
    QVERIFY(t.opened);
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    QVERIFY(QDir().mkpath(folder));
    const QString partial = QDir(folder).filePath(QStringLiteral("Curiodex 2026-01-01 08-00-00.db.partial"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(partial);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // BEGIN IMMEDIATE takes a write lock on the .partial file, and the lock holds until the
        // ROLLBACK.
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Copy (x)")));
        // While the lock is held, removeLeftovers removes nothing and reports nothing.
        QCOMPARE(DatabaseBackup::removeLeftovers(folder), QStringList());
        QVERIFY(QFileInfo::exists(partial));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    // Once the connection is gone, the same file counts as a leftover; it is removed and its path
    // returned.
    QCOMPARE(DatabaseBackup::removeLeftovers(folder), QStringList{partial});
}

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "TestDatabaseBackup.moc"
