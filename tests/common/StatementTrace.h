// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/SqliteStatement.h"

#include <QSqlDatabase>
#include <QStringList>
#include <sqlite3.h>

// Records the text of every statement the connection starts, in order, while it exists.
class StatementTrace
{
public:
    explicit StatementTrace(const QSqlDatabase &db)
        : m_handle(SqliteStatement::handle(db))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementTrace::record, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const QStringList &statements() const { return m_statements; }
    // The position of the first statement from `from` on that starts with the text; -1 when none.
    int find(const QString &start, int from = 0) const
    {
        for (int i = from; i < m_statements.size(); ++i)
            if (m_statements[i].startsWith(start, Qt::CaseInsensitive))
                return i;
        return -1;
    }

private:
    static int record(unsigned, void *context, void *, void *text)
    {
        static_cast<StatementTrace *>(context)->m_statements.append(QString::fromUtf8(static_cast<const char *>(text)));
        return 0;
    }

    sqlite3 *m_handle;
    QStringList m_statements;
};
