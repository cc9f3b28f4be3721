// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SqliteCopy.h"

#include "store/SqliteStatement.h"

#include <sqlite3.h>

QString SqliteCopy::copy(sqlite3 *source, sqlite3 *destination, const Progress &progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        return SqliteStatement::reason(destination, sqlite3_errcode(destination));
    // Without progress all pages go in one step, so the copy is read in one transaction of the
    // source. A busy or locked database is waited for a while, as the program's own connections do.
    const int pagesPerStep = progress ? 256 : -1;
    int rc = SQLITE_OK;
    int waits = 0;
    while (waits < 200) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            ++waits;
            sqlite3_sleep(50);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    }
    if (rc == SQLITE_DONE && progress) {
        const int total = sqlite3_backup_pagecount(backup);
        progress(total, total);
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

int SqliteCopy::pageSize(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    int size = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA main.page_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        size = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return size;
}

QString SqliteCopy::rewrite(sqlite3 *source, const QString &path, int pageSize)
{
    // The page size set on the source's connection is the one its copies are made with; the
    // source itself is only read.
    const QByteArray size = "PRAGMA main.page_size = " + QByteArray::number(pageSize);
    int rc = sqlite3_exec(source, size.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(source, "VACUUM main INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray file = path.toUtf8();
        sqlite3_bind_text(statement, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    const QString reason = rc == SQLITE_DONE ? QString() : SqliteStatement::reason(source, rc);
    sqlite3_finalize(statement);
    return reason;
}
