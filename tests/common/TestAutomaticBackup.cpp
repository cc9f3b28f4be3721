// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AutomaticBackup.h"
#include "common/DatabaseBackup.h"
#include "common/TestDatabase.h"
#include "store/SysConfig.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

// The backup of a close: written only when it is switched on, the data changed and the newest copy
// is old enough; rotated; a failure told and the database left alone.
class TestAutomaticBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decides_data();
    void decides();
    void keepsTheNewest();
    void writesIntoTheChosenFolder();
    void failureLeavesTheDatabaseAlone();
    void countsOnlyItsOwnWrites();
};

// Registers the Decision enum with the meta-type system, so it can be a column of QTest data rows
// and be read back by QFETCH.
Q_DECLARE_METATYPE(AutomaticBackup::Decision)

namespace {

// A fixed moment handed to decide, run and nameFor in place of the clock, so the planted copies'
// ages and the file names each test expects do not depend on when it runs.
const QDateTime Now(QDate(2026, 12, 12), QTime(18, 0));

// An (empty) copy in the folder named for the time.
void plantCopy(const QString &folder, const QDateTime &when)
{
    // QVERIFY in a void helper returns from the helper only; the failure is recorded and the
    // caller goes on.
    QVERIFY(QDir().mkpath(folder));
    // The name comes from DatabaseBackup::nameFor, so backupsIn and newestIn take this empty file
    // for a copy written at `when`.
    QFile file(QDir(folder).filePath(DatabaseBackup::nameFor(when)));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

int itemCount(TDataModule1 &dm)
{
    QSqlQuery q(dm.database());
    // Gives -1 when the query fails or returns no row, so a broken database is told apart from an
    // empty Collection table.
    return q.exec(QStringLiteral("SELECT count(*) FROM Collection")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

void TestAutomaticBackup::decides_data()
{
    using D = AutomaticBackup::Decision;
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("copyAgeHours"); // -1: no copy yet; negative otherwise: dated ahead of now
    QTest::addColumn<int>("intervalHours");
    QTest::addColumn<D>("expected");
    QTest::newRow("switched off") << false << true << -1 << 24 << D::Off;
    QTest::newRow("nothing changed") << true << false << -1 << 24 << D::Unchanged;
    QTest::newRow("changed, first copy") << true << true << -1 << 24 << D::Due;
    // Worked case: a copy planted 1 hour before Now with a 24-hour interval is younger than the
    // interval, so decide gives Recent and run writes nothing.
    QTest::newRow("changed, copy an hour old") << true << true << 1 << 24 << D::Recent;
    // A copy exactly as old as the interval, 24 hours against 24, counts as old enough.
    QTest::newRow("changed, copy a day old") << true << true << 24 << 24 << D::Due;
    // An interval of 0 gives Due even though the planted copy is dated at Now itself.
    QTest::newRow("changed, every close") << true << true << 0 << 0 << D::Due;
    // A value of -5 plants a copy five hours after Now. The row expects Due, so a copy dated in
    // the future does not hold off the backup.
    QTest::newRow("changed, copy dated ahead") << true << true << -5 << 24 << D::Due;
}

void TestAutomaticBackup::decides()
{
    QFETCH(bool, on);
    QFETCH(bool, changed);
    QFETCH(int, copyAgeHours);
    QFETCH(int, intervalHours);
    QFETCH(AutomaticBackup::Decision, expected);
    TestDatabase t;
    QVERIFY(t.opened);
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    // Only -1 plants nothing. Every other value, negative ones included, plants a copy at Now
    // minus that many hours.
    if (copyAgeHours != -1)
        plantCopy(folder, Now.addSecs(-3600 * qint64(copyAgeHours)));
    if (changed)
        t.addCollection(QStringLiteral("Mugs"));
    SysConfigRecord options;
    options.AutoBackup = on;
    options.BackupIntervalHours = intervalHours;
    AutomaticBackup backup(t.dm(), options);
    QCOMPARE(backup.decide(Now), expected);

    // Counted before run, so the Due branch can check that exactly one copy was added.
    const int before = int(DatabaseBackup::backupsIn(folder).size());
    QString error, path;
    // run returns true even when it writes nothing, so Off, Unchanged and Recent are not failures,
    // and the error stays empty for each of them.
    QVERIFY(backup.run(&error, &path, Now));
    QVERIFY(error.isEmpty());
    const QStringList after = DatabaseBackup::backupsIn(folder);
    if (expected == AutomaticBackup::Decision::Due) {
        QCOMPARE(after.size(), before + 1);
        QVERIFY(after.contains(path));
        QVERIFY(QFileInfo(path).size() > 0);
        // What changed is in the copy: the next close writes none.
        QCOMPARE(backup.decide(Now), AutomaticBackup::Decision::Unchanged);
    } else {
        // For any decision but Due, the folder keeps its count and no path is reported.
        QCOMPARE(after.size(), before);
        QVERIFY(path.isEmpty());
    }
}

void TestAutomaticBackup::keepsTheNewest()
{
    TestDatabase t;
    const QString folder = DatabaseBackup::folderOf(t.dir.path());
    // Copies are planted one to four days before Now. With the new copy at Now that makes five,
    // and BackupKeep 3 must drop the two oldest, three and four days old.
    for (int day = 1; day <= 4; ++day)
        plantCopy(folder, Now.addDays(-day));
    // A change is made so that the run has something to back up.
    t.addCollection(QStringLiteral("Mugs"));
    SysConfigRecord options;
    options.BackupKeep = 3;
    QString error;
    QVERIFY(AutomaticBackup(t.dm(), options).run(&error, nullptr, Now));
    const QStringList kept = DatabaseBackup::backupsIn(folder);
    QCOMPARE(kept.size(), 3);
    // backupsIn lists oldest first: the last entry is the copy just written, and the first is the
    // one two days old.
    QCOMPARE(QFileInfo(kept.last()).fileName(), DatabaseBackup::nameFor(Now));
    QCOMPARE(QFileInfo(kept.first()).fileName(), DatabaseBackup::nameFor(Now.addDays(-2)));
    QCOMPARE(AutomaticBackup::newestIn(folder), Now);
}

void TestAutomaticBackup::writesIntoTheChosenFolder()
{
    TestDatabase t;
    QTemporaryDir elsewhere;
    SysConfigRecord options;
    options.BackupFolder = elsewhere.filePath(QStringLiteral("My Backups"));
    // folderFor gives the configured BackupFolder when one is set; for a default record it falls
    // back to the folder next to the database.
    QCOMPARE(AutomaticBackup::folderFor(t.dm(), options), options.BackupFolder);
    QCOMPARE(AutomaticBackup::folderFor(t.dm(), SysConfigRecord()), DatabaseBackup::folderOf(t.dir.path()));
    t.addCollection(QStringLiteral("Mugs"));
    QString error, path;
    QVERIFY(AutomaticBackup(t.dm(), options).run(&error, &path, Now));
    QCOMPARE(QFileInfo(path).absolutePath(), options.BackupFolder);
    // When another folder is chosen, the default folder is not even created.
    QVERIFY(!QFileInfo::exists(DatabaseBackup::folderOf(t.dir.path())));
}

void TestAutomaticBackup::failureLeavesTheDatabaseAlone()
{
    TestDatabase t;
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{QStringLiteral("Name"), QStringLiteral("Blue")}});
    // A file where the folder would have to be: no folder can be made there, whoever runs this.
    const QString blocker = t.dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SysConfigRecord options;
    options.BackupFolder = blocker + QStringLiteral("/Backups");
    QString error, path;
    QVERIFY(!AutomaticBackup(t.dm(), options).run(&error, &path, Now));
    // The message must open with the fixed sentence; the next check makes sure it also names the
    // path that failed.
    QVERIFY2(error.startsWith(QStringLiteral("The automatic backup could not be written. Your data is unchanged.")),
             qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("blocker")));
    QVERIFY(path.isEmpty());
    // The one item added before the failed run is still there.
    QCOMPARE(itemCount(t.dm()), 1);
    QVERIFY(t.dm().changedSinceOpen()); // the next close tries again
    // The failed run leaves no .partial file in the data folder.
    QCOMPARE(QDir(t.dir.path()).entryList({QStringLiteral("*.partial")}, QDir::Files), QStringList());
}

void TestAutomaticBackup::countsOnlyItsOwnWrites()
{
    TestDatabase t;
    QVERIFY(!t.dm().changedSinceOpen()); // making a new database is no change of the user's
    {
        // A second connection to the same file inserts a row. The test expects changedSinceOpen to
        // stay false afterwards, so writes through other connections are not counted.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(t.dm().databasePath());
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Collection (Name, Collection) VALUES ('x', 'Mugs')")));
    }
    // Called after the block, once the QSqlDatabase handle named `other` has been destroyed; Qt
    // warns when a connection is removed while a handle to it is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QVERIFY(!t.dm().changedSinceOpen());
    t.addItem(QStringLiteral("Mugs"), {{QStringLiteral("Name"), QStringLiteral("Blue")}});
    QVERIFY(t.dm().changedSinceOpen());
    // markUnchanged clears the flag that the item write set.
    t.dm().markUnchanged();
    QVERIFY(!t.dm().changedSinceOpen());
}

QTEST_GUILESS_MAIN(TestAutomaticBackup)
#include "TestAutomaticBackup.moc"
