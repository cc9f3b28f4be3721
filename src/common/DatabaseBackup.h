// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataModule1;
struct sqlite3;

// Writes consistent copies of the open database: into the backups folder beside it ("Backups"),
// named by date and time and keeping the newest copies, or into a file of the user's choice.
// A copy never goes over the database or its companion files. What it needs of the data module
// is taken when it is made, so the copy may then be written on another thread (the database's
// connection is serialised by SQLite).
class DatabaseBackup
{
public:
    static constexpr int DefaultKeep = 10;

    explicit DatabaseBackup(TDataModule1 &dm);

    // The backups folder of a data folder.
    static QString folderOf(const QString &dataDirectory);
    // "Curiodex 2026-12-12 16-30-05.db"
    static QString nameFor(const QDateTime &when);
    // When a copy was written: by its name, which a copied file keeps, else by the file's time.
    static QDateTime timeOf(const QString &path);
    // The copies in the folder, oldest first.
    static QStringList backupsIn(const QString &folder);

    // Removes what backups into the folder that were stopped (killed, say) left behind: the
    // copies being written ("Curiodex ... .db.partial") and their journals, unless another backup
    // is writing one now. Gives the files removed.
    static QStringList removeLeftovers(const QString &folder);

    // The folder toFolder writes into: the one set, else the backups folder beside the database.
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const;

    // Writes a copy into the backups folder (removing leftovers first), then removes the oldest beyond keep (at least
    // one is kept), but never spare (the backup about to be restored). Gives the copy's path, or "" with error.
    QString toFolder(int keep, QString *error, const QDateTime &when = QDateTime::currentDateTime(),
                     const QString &spare = QString());
    // Writes a copy to path, replacing a file there only once the copy is whole, by a rename that
    // replaces it in one step. The copy is written beside it as path + ".partial" (removed first
    // when a stopped backup left one, with its journal).
    bool toFile(const QString &path, QString *error);

private:
    sqlite3 *m_source;
    QString m_databasePath;
    QString m_dataDirectory;
    QString m_folder;
};
