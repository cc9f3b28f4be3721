// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BackupCatalogue.h"
#include "common/DamagedCopy.h"
#include "common/DatabaseBackup.h"
#include "common/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

// What the restore window lists of the backups: newest first, with counts, damage said plainly.
class TestBackupCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsNewestFirstWithCounts();
    void marksWhatCannotBeRestored_data();
    void marksWhatCannotBeRestored();
};

void TestBackupCatalogue::listsNewestFirstWithCounts()
{
    TestDatabase t;
    QVERIFY(t.opened);
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 15, 30));
    QString error;
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{QStringLiteral("Name"), QStringLiteral("Blue")}});
    // Keep 10, so neither copy is rotated away. `first` fixes the time the copy's name records.
    QVERIFY(!DatabaseBackup(t.dm()).toFolder(10, &error, first).isEmpty());
    t.addCollection(QStringLiteral("Stamps"));
    for (const char *name : {"a", "b"})
        t.addItem(QStringLiteral("Stamps"), {{QStringLiteral("Name"), QString::fromLatin1(name)}});
    // This copy sees both collections and all three items: Blue, a and b.
    QVERIFY(!DatabaseBackup(t.dm()).toFolder(10, &error, first.addDays(1)).isEmpty());

    // list returns the newest first, so index 0 is the copy dated a day after `first`.
    const QList<BackupFileInfo> listed = BackupCatalogue::list(folder);
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].written, first.addDays(1));
    QCOMPARE(listed[0].collections, 2);
    QCOMPARE(listed[0].items, 3);
    QCOMPARE(listed[1].written, first);
    QCOMPARE(listed[1].collections, 1);
    QCOMPARE(listed[1].items, 1);
    // size is the file's size on disk.
    QCOMPARE(listed[1].size, QFileInfo(listed[1].path).size());
    QVERIFY(listed[1].isReadable());
    // A folder that does not exist lists nothing rather than failing.
    QVERIFY(BackupCatalogue::list(t.dir.filePath(QStringLiteral("none"))).isEmpty());
}

void TestBackupCatalogue::marksWhatCannotBeRestored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("pages overwritten") << "damaged"
                                       << "damaged";
    QTest::newRow("text file") << "text"
                               << "not a Curiodex database";
    QTest::newRow("database of another program") << "foreign"
                                                 << "not a Curiodex database";
    QTest::newRow("missing") << "missing"
                             << "cannot be read";
    // Counting the items of an endless view would never end.
    QTest::newRow("endless view for a table")
        << "DROP TABLE Collection\nCREATE VIEW Collection AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 "
           "FROM r) SELECT n AS ID FROM r"
        << "not a Curiodex database";
    // The trigger is the only thing added to a sound copy, so this row isolates objects beyond the
    // expected schema.
    QTest::newRow("trigger") << "CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection; END"
                             << "holds objects Curiodex did not make";
    // Dropping one column from a sound copy is enough to make its table shape differ.
    QTest::newRow("column missing") << "ALTER TABLE Collection DROP COLUMN Notes"
                                    << "its tables differ from Curiodex's";
}

void TestBackupCatalogue::marksWhatCannotBeRestored()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    TestDatabase t;
    t.addCollection(QStringLiteral("Mugs"));
    // fill runs for every row, before the row's file is made.
    DamagedCopy::fill(t.dm(), QStringLiteral("Mugs"));
    const QString path = t.dir.filePath(QStringLiteral("other.db"));
    // `kind` is either a built-in case or SQL. Any value not handled by name is run by
    // DamagedCopy::alter on a sound copy, and "missing" makes no file at all.
    if (kind == u"damaged") {
        QVERIFY(DamagedCopy::damagedCopy(t.dm(), path));
    } else if (kind == u"text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of one letter, which is not a SQLite file.
        file.write(QByteArray(4096, 'x'));
    } else if (kind == u"foreign") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // A valid SQLite database whose only table is Other.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Other (x)")));
        }
        // Removed after the block, once the connection handle has been destroyed.
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else if (kind != u"missing") {
        QVERIFY(DamagedCopy::soundCopy(t.dm(), path));
        QVERIFY(DamagedCopy::alter(path, kind));
    }
    const BackupFileInfo info = BackupCatalogue::describe(path);
    QCOMPARE(info.problem, problem);
    QVERIFY(!info.isReadable());
    // collections and items are -1 for every unreadable file, so no counts are given for a copy
    // that could not be read.
    QCOMPARE(info.collections, -1);
    QCOMPARE(info.items, -1);
    QCOMPARE(QFileInfo::exists(path), kind != u"missing"); // read-only: never made
}

QTEST_GUILESS_MAIN(TestBackupCatalogue)
#include "TestBackupCatalogue.moc"
