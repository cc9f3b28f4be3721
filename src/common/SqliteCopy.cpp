#include "common/SqliteCopy.h"

#include "store/SqliteStatement.h"

#include <sqlite3.h>

QString SqliteCopy::copy(sqlite3 *source, sqlite3 *destination)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        return SqliteStatement::reason(destination, sqlite3_errcode(destination));
    int rc = SQLITE_OK;
    // All pages in one step, so the copy is read in one transaction of the source; a busy or
    // locked database is waited for a while, as the program's own connections do.
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return SqliteStatement::reason(destination, rc);
    return QString();
}

sqlite3 *SqliteCopy::open(const QString &path, bool readOnly, QString *error)
{
    sqlite3 *db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        *error = SqliteStatement::reason(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void SqliteCopy::close(sqlite3 *db)
{
    sqlite3_close(db);
}
