// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BackupCatalogue.h"

#include "common/DatabaseBackup.h"
#include "common/SqliteCopy.h"
#include "store/SchemaCheck.h"
#include "store/TDataModule1.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

// The first column of the first row as text; the result code of the statement.
int firstValue(sqlite3 *db, const char *sql, QString *value)
{
    sqlite3_stmt *statement = nullptr;
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rc;
    }
    rc = sqlite3_step(statement);
    // Only the first row is read; when there is no row, value keeps what it held.
    if (rc == SQLITE_ROW)
        *value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    // SQLITE_DONE, a statement with no rows, counts as success.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

BackupFileInfo BackupCatalogue::describe(const QString &path)
{
    BackupFileInfo info;
    info.path = path;
    const QFileInfo file(path);
    info.size = file.size();
    info.written = DatabaseBackup::timeOf(path);

    QString reason;
    sqlite3 *db = SqliteCopy::open(path, true, &reason);
    if (!db) {
        // An unopenable file still gets its path, size and written time; its counts stay -1.
        info.problem = QStringLiteral("cannot be read");
        return info;
    }
    QString check, collections, items;
    // quick_check(1) stops at the first problem it finds and returns the single row "ok" when
    // there is none. SQLITE_NOTADB means the file is not an SQLite database at all.
    const int rc = firstValue(db, "PRAGMA quick_check(1)", &check);
    if (rc == SQLITE_NOTADB)
        info.problem = QStringLiteral("not a Curiodex database");
    else if (rc != SQLITE_OK || check != u"ok")
        info.problem = QStringLiteral("damaged");
    // The items are counted only in the program's own tables: a view of the same name may never end.
    else if (const SchemaDifferences schema = SchemaCheck::compare(db, TDataModule1::SchemaVersion);
             schema.lacksCoreTable || !schema.error.isEmpty())
        info.problem = QStringLiteral("not a Curiodex database");
    else if (!schema.foreign.isEmpty())
        info.problem = QStringLiteral("holds objects Curiodex did not make");
    else if (!schema.isEmpty())
        info.problem = QStringLiteral("its tables differ from Curiodex's");
    else if (firstValue(db, "SELECT count(*) FROM CollectionType", &collections) != SQLITE_OK ||
             firstValue(db, "SELECT count(*) FROM Collection", &items) != SQLITE_OK)
        info.problem = QStringLiteral("not a Curiodex database");
    // Reached on every path after a successful open, so the file is closed whichever test failed.
    SqliteCopy::close(db);
    // Counts are taken only from a file with no problem; otherwise they stay -1.
    if (info.isReadable()) {
        info.collections = collections.toLongLong();
        info.items = items.toLongLong();
    }
    return info;
}

QList<BackupFileInfo> BackupCatalogue::list(const QString &folder)
{
    QList<BackupFileInfo> found;
    const QStringList paths = DatabaseBackup::backupsIn(folder);
    // The paths are walked from last to first, which gives the newest-first order the header
    // promises as long as backupsIn lists the oldest first.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        found.append(describe(*it));
    return found;
}
