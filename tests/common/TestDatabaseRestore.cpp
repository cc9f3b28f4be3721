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
    void restoresIntoTheOpenData();
    void restoresTheOldestKeptBackup();
    void refusedFilesLeaveTheData_data();
    void refusedFilesLeaveTheData();
};

namespace {

QStringList names(TDataModule1 &dm)
{
    QStringList names;
    QSqlQuery q(QStringLiteral("SELECT Name FROM Collection ORDER BY Name"), dm.database());
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

} // namespace

void TestDatabaseRestore::restoresIntoTheOpenData()
{
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}});
    const QString saved = t.dir.filePath(QStringLiteral("saved.db"));
    QVERIFY(DamagedCopy::soundCopy(t.dm(), saved));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Later"}});

    QString error;
    QString kept;
    QVERIFY2(DatabaseRestore(t.dm()).restore(saved, 10, &error, &kept), qPrintable(error));
    // The open connection sees the restored data; the data as it was is kept.
    QCOMPARE(names(t.dm()), QStringList{"Blue"});
    QCOMPARE(DatabaseBackup::backupsIn(DatabaseBackup::folderOf(t.dir.path())), QStringList{kept});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept"));
        db.setDatabaseName(kept);
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM Collection"), db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept"));
    // The restored data is written for good: a fresh module reads it.
    t.module.reset();
    TDataModule1 again(t.dir.path());
    QVERIFY(again.open(&error));
    QCOMPARE(names(again), QStringList{"Blue"});
}

// Keeping the current data as a backup must not rotate away the backup being restored.
void TestDatabaseRestore::restoresTheOldestKeptBackup()
{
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

void TestDatabaseRestore::refusedFilesLeaveTheData_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("damaged") << "damaged"
                             << "cannot be restored, nothing was replaced";
    QTest::newRow("not a database") << "text"
                                    << "is not a Curiodex database. Nothing was restored.";
    QTest::newRow("inconsistent") << "inconsistent"
                                  << "has 0 of its 46 field setup rows";
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    QTest::newRow("the database itself") << "itself"
                                         << "is the database in use";
}

void TestDatabaseRestore::refusedFilesLeaveTheData()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    DamagedCopy::fill(t.dm(), QStringLiteral("Mugs"));
    QString path = t.dir.filePath(QStringLiteral("chosen.db"));
    if (kind == u"damaged") {
        QVERIFY(DamagedCopy::damagedCopy(t.dm(), path));
    } else if (kind == u"text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name,Series\nBlue,Mugs\n");
    } else if (kind == u"inconsistent") {
        QVERIFY(DamagedCopy::soundCopy(t.dm(), path));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(QStringLiteral("DELETE FROM FieldSetup"), db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    } else if (kind == u"itself") {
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
