// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/OptionValues.h"

#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString AutoBackup = QStringLiteral("AutoBackup");
const QString BackupFolder = QStringLiteral("BackupFolder");
const QString BackupKeep = QStringLiteral("BackupKeep");
const QString BackupIntervalHours = QStringLiteral("BackupIntervalHours");

// Never returns. The failing query's error is turned into a StoreError.
[[noreturn]] void fail(const QSqlQuery &q)
{
    throw StoreError(SqliteStatement::reason(q.lastError()));
}

// When the table is missing, read() finds no values and every option takes its default.
bool tableExists(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'OptionValues'")))
        fail(q);
    return q.next();
}

// An empty or non-numeric value, or one outside [low, high], gives the fallback. For example,
// BackupKeep "0" is below MinBackupKeep and reads as the default.
int number(const QHash<QString, QString> &values, const QString &name, int fallback, int low, int high)
{
    bool ok = false;
    const int n = values.value(name).toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

} // namespace

void OptionValues::read(const QSqlDatabase &db, SysConfigRecord &options)
{
    const SysConfigRecord defaults;
    QHash<QString, QString> values;
    if (tableExists(db)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT Name, Value FROM OptionValues")))
            fail(q);
        while (q.next())
            values.insert(q.value(0).toString(), q.value(1).toString());
    }
    const QString on = values.value(AutoBackup);
    // A missing or empty value reads as the default. Any other text but "0" turns backups on.
    options.AutoBackup = on.isEmpty() ? defaults.AutoBackup : on != u"0";
    // There is no default folder: a missing row reads as an empty path.
    options.BackupFolder = values.value(BackupFolder);
    options.BackupKeep = number(values, BackupKeep, defaults.BackupKeep, MinBackupKeep, MaxBackupKeep);
    options.BackupIntervalHours =
        number(values, BackupIntervalHours, defaults.BackupIntervalHours, 0, MaxBackupIntervalHours);
}

QString OptionValues::tableStatement()
{
    return QStringLiteral("CREATE TABLE OptionValues (Name TEXT PRIMARY KEY NOT NULL, Value TEXT)");
}

QStringList OptionValues::columns()
{
    return {QStringLiteral("Name"), QStringLiteral("Value")};
}

void OptionValues::write(const QSqlDatabase &db, const SysConfigRecord &options)
{
    QSqlQuery q(db);
    // The table is created before the INSERT is prepared, so the statement compiles against an
    // existing table.
    if (!tableExists(db) && !q.exec(tableStatement()))
        fail(q);
    // Name is the primary key, so INSERT OR REPLACE overwrites a value saved earlier instead of
    // adding a duplicate row.
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO OptionValues (Name, Value) VALUES (?, ?)")))
        fail(q);
    const QList<std::pair<QString, QString>> values{
        {AutoBackup, options.AutoBackup ? QStringLiteral("1") : QStringLiteral("0")},
        {BackupFolder, options.BackupFolder},
        {BackupKeep, QString::number(options.BackupKeep)},
        {BackupIntervalHours, QString::number(options.BackupIntervalHours)},
    };
    for (const auto &[name, value] : values) {
        q.bindValue(0, name);
        q.bindValue(1, value);
        if (!q.exec())
            fail(q);
    }
}
