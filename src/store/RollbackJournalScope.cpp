// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/RollbackJournalScope.h"

#include "store/SqliteStatement.h"

namespace {

// The pragma's answer: the journal mode the database has after it, or its number; empty when it
// fails (another connection has the file open, a transaction is under way), which changes nothing.
QString answer(const QSqlDatabase &db, const QString &pragma)
{
    SqliteStatement statement(db, pragma);
    if (!statement.isValid() || !statement.step())
        return {};
    return statement.textView(0).toString().toLower();
}

qint64 databaseBytes(const QSqlDatabase &db)
{
    return answer(db, QStringLiteral("PRAGMA main.page_count")).toLongLong() *
           answer(db, QStringLiteral("PRAGMA main.page_size")).toLongLong();
}

} // namespace

RollbackJournalScope::RollbackJournalScope(const QSqlDatabase &db, qint64 incomingBytes)
    : m_db(db)
{
    if (incomingBytes <= databaseBytes(db) || answer(db, QStringLiteral("PRAGMA main.journal_mode")) != u"wal")
        return;
    m_active = answer(db, QStringLiteral("PRAGMA main.journal_mode = DELETE")) == u"delete";
}

RollbackJournalScope::~RollbackJournalScope()
{
    if (m_active)
        answer(m_db, QStringLiteral("PRAGMA main.journal_mode = WAL"));
}
