// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AutomaticBackup.h"

#include "common/DatabaseBackup.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"

AutomaticBackup::AutomaticBackup(TDataModule1 &dm, const SysConfigRecord &options)
    : m_dm(dm)
    , m_on(options.AutoBackup)
    , m_folder(folderFor(dm, options))
    , m_keep(options.BackupKeep)
    , m_intervalHours(options.BackupIntervalHours)
{
}

QString AutomaticBackup::folderFor(const TDataModule1 &dm, const SysConfigRecord &options)
{
    // A folder of blanks counts as none and falls back to the backups folder beside the data
    // directory.
    const QString folder = options.BackupFolder.trimmed();
    return folder.isEmpty() ? DatabaseBackup::folderOf(dm.dataDirectory()) : folder;
}

QDateTime AutomaticBackup::newestIn(const QString &folder)
{
    const QStringList copies = DatabaseBackup::backupsIn(folder);
    // An invalid time means there is no copy, and decide() then treats a backup as due.
    if (copies.isEmpty())
        return QDateTime();
    return DatabaseBackup::timeOf(copies.last());
}

AutomaticBackup::Decision AutomaticBackup::decide(const QDateTime &now) const
{
    // The cheap checks come first, so the folder is only listed when a backup is on and the data
    // changed.
    if (!m_on)
        return Decision::Off;
    if (!m_dm.changedSinceOpen())
        return Decision::Unchanged;
    const QDateTime newest = newestIn(m_folder);
    // A copy dated after now (the clock was put back) does not hold the next one off.
    if (newest.isValid() && newest <= now && newest.secsTo(now) < qint64(m_intervalHours) * 3600)
        return Decision::Recent;
    return Decision::Due;
}

bool AutomaticBackup::run(QString *error, QString *path, const QDateTime &now)
{
    // Off, Unchanged and Recent all count as success: nothing is written and path is left as it
    // was.
    if (decide(now) != Decision::Due)
        return true;
    DatabaseBackup backup(m_dm);
    backup.setFolder(m_folder);
    QString reason;
    const QString written = backup.toFolder(m_keep, &reason, now);
    if (written.isEmpty()) {
        *error = QStringLiteral("The automatic backup could not be written. Your data is unchanged.\n%1").arg(reason);
        return false;
    }
    if (path)
        *path = written;
    // What changed is in the copy now.
    m_dm.markUnchanged();
    return true;
}
