// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseBackup.h"

#include "common/OutputGuard.h"
#include "common/SqliteCopy.h"
#include "store/SqliteStatement.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

const QString PartialSuffix = QStringLiteral(".partial");

// The companion files a copy being written has: the copy and its rollback journal.
QStringList partialFiles(const QString &path)
{
    return {path + PartialSuffix, path + PartialSuffix + QStringLiteral("-journal")};
}

// Whether another backup is writing this copy now: it holds the copy's write lock.
bool beingWritten(const QString &partial)
{
    sqlite3 *db = nullptr;
    bool busy = false;
    if (sqlite3_open_v2(partial.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return busy;
}

} // namespace

DatabaseBackup::DatabaseBackup(TDataModule1 &dm)
    : m_source(SqliteStatement::handle(dm.database()))
    , m_databasePath(dm.databasePath())
    , m_dataDirectory(dm.dataDirectory())
{
}

QString DatabaseBackup::folderOf(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("Backups"));
}

QString DatabaseBackup::nameFor(const QDateTime &when)
{
    return QStringLiteral("Curiodex %1.db").arg(when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

QDateTime DatabaseBackup::timeOf(const QString &path)
{
    const QFileInfo file(path);
    const QDateTime named = QDateTime::fromString(file.fileName().mid(9, 19), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return named.isValid() && file.fileName().startsWith(QStringLiteral("Curiodex ")) ? named : file.lastModified();
}

QStringList DatabaseBackup::backupsIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(
        {QStringLiteral("Curiodex [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] *.db")}, QDir::Files);
    // The names sort by date and time; a second copy of the same second, " (2)", after the first.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.chopped(3) < b.chopped(3); });
    for (QString &name : names)
        name = QDir(folder).filePath(name);
    return names;
}

QStringList DatabaseBackup::removeLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList copies =
        dir.entryList({QStringLiteral("Curiodex *.db") + PartialSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : copies) {
        const QString path = dir.filePath(name);
        const QString journal = path + QStringLiteral("-journal");
        // Looking for the lock may already roll the journal back and remove it.
        const bool hadJournal = QFileInfo::exists(journal);
        if (beingWritten(path))
            continue;
        if (QFile::remove(path))
            removed.append(path);
        if (hadJournal && (QFile::remove(journal) || !QFileInfo::exists(journal)))
            removed.append(journal);
    }
    // A journal whose copy is gone.
    for (const QString &name :
         dir.entryList({QStringLiteral("Curiodex *.db") + PartialSuffix + QStringLiteral("-journal")},
                       QDir::Files | QDir::Hidden | QDir::System))
        if (!QFileInfo::exists(dir.filePath(name.chopped(8))) && QFile::remove(dir.filePath(name)))
            removed.append(dir.filePath(name));
    return removed;
}

QString DatabaseBackup::folder() const
{
    return m_folder.isEmpty() ? folderOf(m_dataDirectory) : m_folder;
}

QString DatabaseBackup::toFolder(int keep, QString *error, const QDateTime &when, const QString &spare)
{
    const QString folder = this->folder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The backups folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    removeLeftovers(folder);
    QString path = QDir(folder).filePath(nameFor(when));
    // Two copies in the same second get a number.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(nameFor(when).chopped(3) + QStringLiteral(" (%1).db").arg(n));
    if (!toFile(path, error))
        return QString();
    const QStringList all = backupsIn(folder);
    const QString spared = spare.isEmpty() ? QString() : OutputGuard::resolved(spare);
    for (qsizetype i = 0; i < all.size() - std::max(keep, 1); ++i)
        if (OutputGuard::resolved(all.at(i)) != spared)
            QFile::remove(all.at(i));
    return path;
}

bool DatabaseBackup::toFile(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (const QString refusal = OutputGuard(m_databasePath).refusal(path); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // What a backup to this file that was stopped left behind.
    const QStringList leftovers = partialFiles(path);
    const QString partial = leftovers.first();
    for (const QString &file : leftovers)
        QFile::remove(file);
    QString reason;
    sqlite3 *destination = SqliteCopy::open(partial, false, &reason);
    if (destination) {
        reason = SqliteCopy::copy(m_source, destination);
        // The copy stands alone: no write-ahead log beside it.
        if (reason.isEmpty())
            sqlite3_exec(destination, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        SqliteCopy::close(destination);
    }
    // The rename replaces a file there in one step: at any moment there is the old file or the
    // new one, never neither.
    if (reason.isEmpty() &&
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        reason = QStringLiteral("the copy could not be given its name (%1)")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!reason.isEmpty()) {
        for (const QString &file : leftovers)
            QFile::remove(file);
        *error = QStringLiteral("The backup %1 could not be written: %2").arg(shown, reason);
        return false;
    }
    return true;
}
