// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Keeps every file the program writes (exports, pages, report files, backups) off its own
// database and the database's companion files ("-wal", "-shm", "-journal"), however the target is
// spelled: relative, with "..", through symbolic links or a hard link. Every writer of an output
// file asks refusal() before it writes; OutputFile does so itself.
class OutputGuard
{
public:
    explicit OutputGuard(const QString &databasePath);

    // The database and its companion files, as their paths are given and as their links resolve.
    QStringList protectedFiles() const;
    // Empty when the target may be written; otherwise the message for the user.
    QString refusal(const QString &target) const;
    bool mayWrite(const QString &target) const { return refusal(target).isEmpty(); }

    // The path a write to this name would reach: symbolic links followed (even to a file that
    // does not exist yet), the folder made canonical, "." and ".." gone.
    static QString resolved(const QString &path);

private:
    QString m_databasePath;
};
