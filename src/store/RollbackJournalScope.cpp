// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/RollbackJournalScope.h"

#include "store/SqliteStatement.h"

namespace {

// The journal mode the database has after the pragma; empty when it fails (another connection has
// the file open, a transaction is under way), which changes nothing.
QString journalMode(const QSqlDatabase &db, const QString &pragma)
{
    return SqliteStatement::firstValue(db, pragma).toString().toLower();
}

qint64 databaseBytes(const QSqlDatabase &db)
{
    return SqliteStatement::firstValue(db, QStringLiteral("PRAGMA main.page_count")).toLongLong() *
           SqliteStatement::firstValue(db, QStringLiteral("PRAGMA main.page_size")).toLongLong();
}

} // namespace

RollbackJournalScope::RollbackJournalScope(const QSqlDatabase &db, qint64 incomingBytes)
    : m_db(db)
{
    if (incomingBytes <= databaseBytes(db) || journalMode(db, QStringLiteral("PRAGMA main.journal_mode")) != u"wal")
        return;
    m_active = journalMode(db, QStringLiteral("PRAGMA main.journal_mode = DELETE")) == u"delete";
}

RollbackJournalScope::~RollbackJournalScope()
{
    if (m_active)
        journalMode(m_db, QStringLiteral("PRAGMA main.journal_mode = WAL"));
}
