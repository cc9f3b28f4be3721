// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

struct SysConfigRecord;
class TDataModule1;

// The backup the program writes for itself when it closes: only when the options switch it on,
// the program's own connection changed the data since it was opened, and the newest copy in the
// backups folder is older than the options' interval. It then writes a copy into that folder and
// keeps the newest copies the options ask for. It only ever reads the database.
class AutomaticBackup
{
public:
    enum class Decision { Off, Unchanged, Recent, Due };

    AutomaticBackup(TDataModule1 &dm, const SysConfigRecord &options);

    // The backups folder of the options: theirs, else the one beside the database.
    static QString folderFor(const TDataModule1 &dm, const SysConfigRecord &options);
    // When the newest copy in the folder was written; invalid when there is none.
    static QDateTime newestIn(const QString &folder);

    Decision decide(const QDateTime &now = QDateTime::currentDateTime()) const;
    // Decides and writes the copy when it is due. False with error when the copy could not be
    // written; path gets the copy when one was written.
    bool run(QString *error, QString *path = nullptr, const QDateTime &now = QDateTime::currentDateTime());

private:
    TDataModule1 &m_dm;
    bool m_on;
    QString m_folder;
    int m_keep;
    int m_intervalHours;
};
