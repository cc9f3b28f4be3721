#pragma once

#include <QString>

class TDataModule1;

// Puts the data of a backup in place of the open database. The file is checked first (SQLite's
// integrity check and the program's consistency checks); a damaged file or one that is not a
// Curiodex database leaves the current data untouched. The current database is kept as a backup
// before anything is replaced, and the data is replaced within the open connection, so the
// program goes on with the restored data without a restart.
class DatabaseRestore
{
public:
    explicit DatabaseRestore(TDataModule1 &dm);

    // Where the data as it was is kept (see DatabaseBackup::setFolder).
    void setBackupsFolder(const QString &folder) { m_backupsFolder = folder; }

    // False with error when nothing was replaced. keptCopy gets the backup of the data as it was.
    bool restore(const QString &path, int keep, QString *error, QString *keptCopy = nullptr);

private:
    TDataModule1 &m_dm;
    QString m_backupsFolder;
};
