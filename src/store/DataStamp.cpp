// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/DataStamp.h"

#include "store/SqliteStatement.h"

#include <QSqlQuery>
#include <sqlite3.h>

qint64 DataStamp(const QSqlDatabase &db)
{
    sqlite3 *handle = db.isOpen() ? SqliteStatement::handle(db) : nullptr;
    if (!handle)
        return 0;
    // What this connection wrote, and the version other connections' commits move on.
    QSqlQuery version(db);
    const qint64 others =
        version.exec(QStringLiteral("PRAGMA data_version")) && version.next() ? version.value(0).toLongLong() : 0;
    return qint64(sqlite3_total_changes64(handle)) + others;
}
