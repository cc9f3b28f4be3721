// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DatabaseBackup.h"
#include "common/SqliteCopy.h"

#include <QString>

class TDataModule1;
struct sqlite3;

// Puts the data of a backup in place of the open database. The file is checked first (SQLite's
// integrity check and the program's consistency checks); a damaged file or one that is not a
// Curiodex database leaves the current data untouched. The current database is kept as a backup
// before anything is replaced, and the data is replaced within the open connection, so the
// program goes on with the restored data without a restart (after TDataModule1::reopen). What it
// needs of the data module is taken when it is made, so restore() may run on another thread.
class DatabaseRestore
{
public:
    explicit DatabaseRestore(TDataModule1 &dm);

    // Where the data as it was is kept (see DatabaseBackup::setFolder).
    void setBackupsFolder(const QString &folder) { m_backupsFolder = folder; }
    // Told how far the copy into the database is.
    void setProgress(SqliteCopy::Progress progress) { m_progress = std::move(progress); }

    // False with error when nothing was replaced. keptCopy gets the backup of the data as it was.
    bool restore(const QString &path, int keep, QString *error, QString *keptCopy = nullptr);

private:
    DatabaseBackup m_backup;
    sqlite3 *m_destination;
    QString m_databasePath;
    QString m_backupsFolder;
    SqliteCopy::Progress m_progress;
};
