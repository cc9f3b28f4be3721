// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ScopedTransaction.h"

#include "store/SqliteStatement.h"
#include "store/StoreError.h"

#include <atomic>
#include <sqlite3.h>

namespace {
// Shared by every instance so each savepoint gets a name of its own; it is atomic so that
// instances made on different threads still get distinct numbers.
std::atomic<int> counter{0};
}

ScopedTransaction::ScopedTransaction(const QSqlDatabase &db)
    : m_db(SqliteStatement::handle(db))
    , m_name(QStringLiteral("curiodex_%1").arg(++counter))
{
    if (!m_db)
        throw StoreError(QStringLiteral("The database refused the transaction: the database is not open."));
    // Autocommit on means no transaction is open yet, so this one is the outermost and begins it.
    // Otherwise it nests as a savepoint under this instance's name.
    m_outermost = sqlite3_get_autocommit(m_db) != 0;
    QString reason;
    if (!run(m_outermost ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + m_name, &reason))
        throw StoreError(QStringLiteral("The database refused the transaction: %1").arg(reason));
}

ScopedTransaction::~ScopedTransaction()
{
    // After a successful commit there is nothing left to undo.
    if (m_done)
        return;
    QString ignored;
    if (m_outermost) {
        // The database may have ended the transaction itself after a failure (a full disk).
        if (sqlite3_get_autocommit(m_db) == 0)
            run(QStringLiteral("ROLLBACK"), &ignored);
        return;
    }
    // ROLLBACK TO undoes the savepoint's writes but leaves the savepoint open, so RELEASE is
    // needed to remove it. Failures are ignored because throwing from a destructor would end the
    // program.
    run(QStringLiteral("ROLLBACK TO ") + m_name, &ignored);
    run(QStringLiteral("RELEASE ") + m_name, &ignored);
}

void ScopedTransaction::commit()
{
    if (m_done)
        return;
    QString reason;
    // Autocommit back on inside an outermost transaction means SQLite has already rolled
    // everything back. This reports that instead of letting COMMIT fail with a vaguer error.
    if (m_outermost && sqlite3_get_autocommit(m_db) != 0)
        throw StoreError(QStringLiteral("The database refused the transaction: it has taken back everything written "
                                        "in it after a failure."));
    if (!run(m_outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_name, &reason))
        throw StoreError(QStringLiteral("The database refused the transaction: %1").arg(reason));
    // Set only after success, so a failed commit still rolls back in the destructor.
    m_done = true;
}

bool ScopedTransaction::run(const QString &statement, QString *reason)
{
    const QByteArray sql = statement.toUtf8();
    // These statements return no rows, so no callback is passed.
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    *reason = SqliteStatement::reason(m_db, rc);
    return false;
}
