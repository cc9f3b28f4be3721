#include "common/DatabaseBackup.h"

#include "common/OutputGuard.h"
#include "common/SqliteCopy.h"
#include "store/SqliteStatement.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

DatabaseBackup::DatabaseBackup(TDataModule1 &dm)
    : m_dm(dm)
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

QString DatabaseBackup::folder() const
{
    return m_folder.isEmpty() ? folderOf(m_dm.dataDirectory()) : m_folder;
}

QString DatabaseBackup::toFolder(int keep, QString *error, const QDateTime &when, const QString &spare)
{
    const QString folder = this->folder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The backups folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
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
    if (const QString refusal = OutputGuard(m_dm.databasePath()).refusal(path); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    QString reason;
    sqlite3 *destination = SqliteCopy::open(partial, false, &reason);
    if (destination) {
        reason = SqliteCopy::copy(SqliteStatement::handle(m_dm.database()), destination);
        // The copy stands alone: no write-ahead log beside it.
        if (reason.isEmpty())
            sqlite3_exec(destination, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        SqliteCopy::close(destination);
    }
    if (reason.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        reason = QStringLiteral("the file there could not be replaced");
    if (reason.isEmpty() && !QFile::rename(partial, path))
        reason = QStringLiteral("the copy could not be given its name");
    if (!reason.isEmpty()) {
        QFile::remove(partial);
        *error = QStringLiteral("The backup %1 could not be written: %2").arg(shown, reason);
        return false;
    }
    return true;
}
