// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "app/OptionsStore.h"

// Checks OptionsStore::save against a fixture database. The Options table holds one row, which is
// edited in place, or inserted when the table is empty. Backup settings are kept by name in an
// OptionValues table and read back through storedOptions. When that table, its rows or their
// values are absent or invalid, the stored record falls back to the defaults of a freshly built
// SysConfigRecord. RowCount queries the table directly with SQL.
class TestOptionsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void editsTheOneRow();
    void startsARowWhenNoneExists();
    void backupOptionsReadBack();
    void backupOptionsDefaultWhenMissingOrWrong_data();
    void backupOptionsDefaultWhenMissingOrWrong();
};

namespace {
// HTabs is false here, unlike the new database, so a check can show that save never writes it.
SysConfigRecord Options()
{
    SysConfigRecord options;
    options.BackgroundPicture = QStringLiteral("/p/b.png");
    options.Centered = false;
    options.PicturesDirectory = QStringLiteral("/p/");
    options.ReportTitle = QStringLiteral("Title");
    options.DefaultCollection = QStringLiteral("Coins");
    options.AutoClear = true;
    options.HTabs = false;
    return options;
}

int RowCount(TDataModule1 &dm)
{
    QSqlQuery q(dm.database());
    // Returns -1 when the query fails, which keeps a failed query apart from an empty table.
    return q.exec(QStringLiteral("SELECT count(*) FROM Options")) && q.next() ? q.value(0).toInt() : -1;
}
} // namespace

void TestOptionsStore::initTestCase()
{
    // A fixed locale keeps locale-dependent results the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestOptionsStore::editsTheOneRow()
{
    ShellFixture db;
    OptionsStore::save(db.dm(), Options());
    // Saving twice must still leave a single row.
    OptionsStore::save(db.dm(), Options());
    QCOMPARE(RowCount(db.dm()), 1);
    const SysConfigRecord stored = db.storedOptions();
    QCOMPARE(stored.BackgroundPicture, QStringLiteral("/p/b.png"));
    QCOMPARE(stored.Centered, false);
    QCOMPARE(stored.PicturesDirectory, QStringLiteral("/p/"));
    QCOMPARE(stored.ReportTitle, QStringLiteral("Title"));
    QCOMPARE(stored.DefaultCollection, QStringLiteral("Coins"));
    QCOMPARE(stored.AutoClear, true);
    QCOMPARE(stored.HTabs, true); // as the new database has it: never written here
    // Saving closes the options table again afterwards.
    QVERIFY(!db.dm().OptionsTable->isOpen());
}

void TestOptionsStore::startsARowWhenNoneExists()
{
    ShellFixture db;
    {
        QSqlQuery q(db.dm().database());
        // With no row left, save must insert one rather than update nothing.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Options")));
    }
    OptionsStore::save(db.dm(), Options());
    QCOMPARE(RowCount(db.dm()), 1);
    QCOMPARE(db.storedOptions().ReportTitle, QStringLiteral("Title"));
}

void TestOptionsStore::backupOptionsReadBack()
{
    ShellFixture db;
    SysConfigRecord options = Options();
    options.AutoBackup = false;
    options.BackupFolder = QStringLiteral("/mnt/safe/Curiodex backups");
    options.BackupKeep = 3;
    options.BackupIntervalHours = 0;
    OptionsStore::save(db.dm(), options);
    options.BackupKeep = 999;
    OptionsStore::save(db.dm(), options); // saved again: the values are replaced, not added
    const SysConfigRecord stored = db.storedOptions();
    QCOMPARE(stored.AutoBackup, false);
    QCOMPARE(stored.BackupFolder, QStringLiteral("/mnt/safe/Curiodex backups"));
    // 999 is the largest count the options dialog allows.
    QCOMPARE(stored.BackupKeep, 999);
    QCOMPARE(stored.BackupIntervalHours, 0);
    QCOMPARE(stored.ReportTitle, QStringLiteral("Title"));
}

void TestOptionsStore::backupOptionsDefaultWhenMissingOrWrong_data()
{
    QTest::addColumn<QStringList>("statements");
    // A database from before the backup options: no table of values at all.
    QTest::newRow("older database") << QStringList{"DROP TABLE OptionValues"};
    QTest::newRow("values missing") << QStringList{"DELETE FROM OptionValues"};
    // Each value breaks a rule: a keep count of 0 is below the minimum of 1, the interval is
    // negative, and AutoBackup is empty.
    QTest::newRow("values out of range") << QStringList{
        "UPDATE OptionValues SET Value = '0' WHERE Name = 'BackupKeep'",
        "UPDATE OptionValues SET Value = '-1' WHERE Name = 'BackupIntervalHours'",
        "UPDATE OptionValues SET Value = '' WHERE Name = 'AutoBackup'"};
    QTest::newRow("values not numbers") << QStringList{
        "UPDATE OptionValues SET Value = 'ten' WHERE Name = 'BackupKeep'",
        "UPDATE OptionValues SET Value = NULL WHERE Name = 'BackupIntervalHours'"};
}

void TestOptionsStore::backupOptionsDefaultWhenMissingOrWrong()
{
    QFETCH(QStringList, statements);
    ShellFixture db;
    SysConfigRecord options = Options();
    // Values differ from the defaults, so a fallback to defaults can be told apart from a correct
    // read.
    options.BackupKeep = 5;
    options.BackupIntervalHours = 1;
    OptionsStore::save(db.dm(), options);
    QSqlQuery q(db.dm().database());
    for (const QString &statement : statements)
        QVERIFY2(q.exec(statement), qPrintable(statement));
    const SysConfigRecord stored = db.storedOptions();
    const SysConfigRecord defaults;
    // AutoBackup was saved at its default, and it reads true in every row whether its value was
    // kept, removed or emptied.
    QCOMPARE(stored.AutoBackup, true);
    QCOMPARE(stored.BackupKeep, defaults.BackupKeep);
    QCOMPARE(stored.BackupIntervalHours, defaults.BackupIntervalHours);
    // Pins the defaults themselves: ten copies and twenty-four hours.
    QCOMPARE(defaults.BackupKeep, 10);
    QCOMPARE(defaults.BackupIntervalHours, 24);
    QCOMPARE(stored.ReportTitle, QStringLiteral("Title")); // the options row reads as ever
}

QTEST_GUILESS_MAIN(TestOptionsStore)
#include "TestOptionsStore.moc"
