// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseRestore.h"

#include "common/DatabaseBackup.h"
#include "common/DatabaseCheck.h"
#include "common/OutputGuard.h"
#include "common/SqliteCopy.h"
#include "store/SqliteStatement.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QTemporaryDir>
#include <optional>

DatabaseRestore::DatabaseRestore(TDataModule1 &dm)
    : m_backup(dm)
    , m_destination(SqliteStatement::handle(dm.database()))
    , m_databasePath(dm.databasePath())
{
}

bool DatabaseRestore::restore(const QString &path, int keep, QString *error, QString *keptCopy)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!OutputGuard(m_databasePath).mayWrite(path)) {
        *error = QStringLiteral("%1 is the database in use; choose a backup to restore from.").arg(shown);
        return false;
    }
    const QStringList problems = DatabaseCheck::checkFile(path);
    if (DatabaseCheck::isForeign(problems)) {
        *error = QStringLiteral("%1 Nothing was restored.").arg(problems.first());
        return false;
    }
    if (!problems.isEmpty()) {
        *error = QStringLiteral("%1 cannot be restored, nothing was replaced:\n%2").arg(shown, problems.join(u'\n'));
        return false;
    }
    QString reason;
    m_backup.setFolder(m_backupsFolder);
    const QString kept = m_backup.toFolder(keep, &reason, QDateTime::currentDateTime(), path);
    if (kept.isEmpty()) {
        *error =
            QStringLiteral("The current data could not be kept as a backup, so nothing was restored. %1").arg(reason);
        return false;
    }
    if (keptCopy)
        *keptCopy = kept;
    sqlite3 *source = SqliteCopy::open(path, true, &reason);
    // Under the database's write-ahead log the pages copied must be of its own size: a backup with
    // pages of another size (one made by an earlier version, or from another database) is first
    // rewritten with the database's pages, in a folder of its own that goes when the copy is done.
    std::optional<QTemporaryDir> resized;
    const int pageSize = SqliteCopy::pageSize(m_destination);
    if (source && SqliteCopy::pageSize(source) != pageSize) {
        resized.emplace();
        const QString rewritten = resized->filePath(QStringLiteral("restore.db"));
        reason = resized->isValid()
                     ? SqliteCopy::rewrite(source, rewritten, pageSize)
                     : QStringLiteral("no temporary folder could be made (%1)").arg(resized->errorString());
        SqliteCopy::close(source);
        source = reason.isEmpty() ? SqliteCopy::open(rewritten, false, &reason) : nullptr;
    }
    if (source) {
        reason = SqliteCopy::copy(source, m_destination, m_progress);
        SqliteCopy::close(source);
    }
    if (!reason.isEmpty()) {
        *error = QStringLiteral("%1 could not be restored: %2").arg(shown, reason);
        return false;
    }
    return true;
}
