// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What the restore window shows of a backup file: when it was written, its size and how many
// collections and items it holds. Each file is opened read-only and left as it was; a file whose
// pages fail SQLite's quick check, that is no Curiodex database, or that holds a trigger, view or
// table the program did not make, is marked with the reason instead of counts.
struct BackupFileInfo
{
    QString path;
    QDateTime written;
    qint64 size = 0;
    qint64 collections = -1;
    qint64 items = -1;
    QString problem; // "" for a readable backup

    bool isReadable() const { return problem.isEmpty(); }
};

class BackupCatalogue
{
public:
    static BackupFileInfo describe(const QString &path);
    // The backups in the folder, newest first.
    static QList<BackupFileInfo> list(const QString &folder);
};
