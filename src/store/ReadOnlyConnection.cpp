#include "store/ReadOnlyConnection.h"

#include "store/SqliteStatement.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

namespace {
std::atomic<int> counter{0};

// Lets a statement be prepared only when each of its parts reads.
int onlyReading(void *refused, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        *static_cast<bool *>(refused) = true;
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
    if (handle) {
        QSqlQuery pragma(db);
        if (pragma.exec(QStringLiteral("PRAGMA query_only = 1"))) {
            pragma.finish();
            sqlite3_set_authorizer(handle, onlyReading, &m_refused);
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
    m_refused = false;
    const SqliteStatement statement(database(), sql);
    if (m_refused)
        return Verdict::Writes;
    if (!statement.isValid()) {
        if (reason)
            *reason = statement.errorText().isEmpty() ? QStringLiteral("there is no statement") : statement.errorText();
        return Verdict::Invalid;
    }
    if (statement.hasMoreStatements())
        return Verdict::MoreThanOne;
    if (!statement.isReadOnly() || m_refused)
        return Verdict::Writes;
    if (columns) {
        columns->clear();
        for (int i = 0; i < statement.columnCount(); ++i)
            columns->append(statement.columnName(i));
    }
    return Verdict::Reads;
}
