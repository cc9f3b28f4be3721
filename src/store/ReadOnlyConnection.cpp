// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ReadOnlyConnection.h"

#include "store/SqliteStatement.h"
#include "store/TextOrder.h"

#include <QDir>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

namespace {
std::atomic<int> counter{0};

// The functions a report's statement may call: SQLite's own scalar functions for text and numbers,
// its aggregate, window and date functions. Nothing that loads code, hands out pointers, reads the
// build or the connection's state, or makes large blobs.
const QSet<QByteArray> &readingFunctions()
{
    static const QSet<QByteArray> names = {// scalar
                                           "abs", "char", "coalesce", "concat", "concat_ws", "format", "glob", "hex",
                                           "ifnull", "iif", "instr", "length", "like", "likelihood", "likely", "lower",
                                           "ltrim", "max", "min", "nullif", "octet_length", "printf", "quote", "random",
                                           "replace", "round", "rtrim", "sign", "soundex", "substr", "substring",
                                           "trim", "typeof", "unhex", "unicode", "unlikely", "upper",
                                           // aggregate
                                           "avg", "count", "group_concat", "string_agg", "sum", "total",
                                           // window
                                           "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile",
                                           "lag", "lead", "first_value", "last_value", "nth_value",
                                           // date and time
                                           "date", "time", "datetime", "julianday", "unixepoch", "strftime", "timediff",
                                           "current_date", "current_time", "current_timestamp"};
    return names;
}

// Lets a statement be prepared only when each of its parts reads, and notes what it turned down.
int onlyReading(void *guard, int action, const char *first, const char *second, const char *, const char *)
{
    auto *g = static_cast<ReadOnlyConnection::Guard *>(guard);
    using V = ReadOnlyConnection::Verdict;
    switch (action) {
    case SQLITE_SELECT:
        g->inSelect = true;
        return SQLITE_OK;
    case SQLITE_READ: {
        // A table that is not in the schema is a table-valued function: pragma_table_info and the
        // other tables of settings, json_each and its kind. None of them is needed for reading.
        const QString table = QString::fromUtf8(first);
        if (table.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive)) {
            g->refusal = V::ReadsSettings;
            g->name = table;
            return SQLITE_DENY;
        }
        if (g->tableFunction && g->tables && !g->tables->contains(table.toLower())) {
            g->refusal = V::CallsFunction;
            g->name = table;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    }
    case SQLITE_UPDATE:
        // A query that names a table-valued function sets it up as a table of the schema first,
        // which the guard is asked about as an update of the schema table; the query still only
        // reads (that is checked once it is prepared).
        if (g->inSelect && first && (qstrcmp(first, "sqlite_master") == 0 || qstrcmp(first, "sqlite_schema") == 0)) {
            g->tableFunction = true;
            return SQLITE_OK;
        }
        if (g->refusal == V::Reads)
            g->refusal = V::Writes;
        return SQLITE_DENY;
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (readingFunctions().contains(QByteArray(second).toLower()))
            return SQLITE_OK;
        g->refusal = V::CallsFunction;
        g->name = QString::fromUtf8(second);
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        // A pragma inside a query is a table of settings (pragma_table_info, say), which can only
        // be read; outside one, a pragma given a value sets it.
        if (g->inSelect || !second) {
            g->refusal = V::ReadsSettings;
            g->name = (g->inSelect ? QStringLiteral("pragma_") : QStringLiteral("PRAGMA ")) + QString::fromUtf8(first);
            return SQLITE_DENY;
        }
        [[fallthrough]];
    default:
        if (g->refusal == V::Reads)
            g->refusal = V::Writes;
        return SQLITE_DENY;
    }
}
} // namespace

ReadOnlyConnection::ReadOnlyConnection(const QString &databasePath)
    : m_path(databasePath)
    , m_name(QStringLiteral("curiodex_readonly_%1").arg(++counter))
{
}

ReadOnlyConnection::~ReadOnlyConnection()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (sqlite3 *handle = SqliteStatement::handle(db))
            sqlite3_set_authorizer(handle, nullptr, nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ReadOnlyConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool ReadOnlyConnection::open(QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    sqlite3 *handle = db.open() ? SqliteStatement::handle(db) : nullptr;
    if (handle && TextOrder::install(handle)) {
        QSqlQuery pragma(db);
        if (pragma.exec(QStringLiteral("PRAGMA query_only = 1"))) {
            pragma.finish();
            // The tables a statement may read; any other name it reads is a table-valued function.
            QSqlQuery names(db);
            if (names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
                while (names.next())
                    m_tables.insert(names.value(0).toString().toLower());
            for (const char *schema : {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"})
                m_tables.insert(QString::fromLatin1(schema));
            names.finish();
            m_guard.tables = &m_tables;
            sqlite3_set_authorizer(handle, onlyReading, &m_guard);
            return true;
        }
        if (error)
            *error = QStringLiteral("The database %1 could not be opened for reading: %2")
                         .arg(QDir::toNativeSeparators(m_path), SqliteStatement::reason(pragma.lastError()));
        db.close();
        return false;
    }
    if (error)
        *error = QStringLiteral("The database %1 could not be opened for reading: %2")
                     .arg(QDir::toNativeSeparators(m_path), db.lastError().text());
    db.close();
    return false;
}

ReadOnlyConnection::Verdict ReadOnlyConnection::examine(const QString &sql, QString *reason, QStringList *columns)
{
    m_guard = Guard();
    m_guard.tables = &m_tables;
    const SqliteStatement statement(database(), sql);
    const Guard seen = m_guard;
    m_guard = Guard();
    m_guard.tables = &m_tables;
    if (seen.refusal != Verdict::Reads) {
        if (reason)
            *reason = seen.name;
        return seen.refusal;
    }
    if (!statement.isValid()) {
        if (reason)
            *reason = statement.errorText().isEmpty() ? QStringLiteral("there is no statement") : statement.errorText();
        return Verdict::Invalid;
    }
    if (statement.hasMoreStatements())
        return Verdict::MoreThanOne;
    if (!statement.isReadOnly())
        return Verdict::Writes;
    if (columns) {
        columns->clear();
        for (int i = 0; i < statement.columnCount(); ++i)
            columns->append(statement.columnName(i));
    }
    return Verdict::Reads;
}
