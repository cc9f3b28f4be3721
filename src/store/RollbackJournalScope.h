// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>

// For the length of a bulk write (an import) that brings more than the database holds, a database
// kept in write-ahead-log mode writes through a rollback journal instead, as long as no other
// connection has the file open. Through the log every page is written twice: into the log, and
// at the checkpoint into the file. Through the journal the pages the write adds go to the file
// once; only the pages it changes of what was there are copied to the journal first, and they are
// few when most of what is written is new. Into a database larger than what comes, the write
// changes pages all over its indexes, each copied and synced before it may be written, and the log
// is the faster way: it is kept.
//
// The write stays all or nothing: if the program ends before the write does, the next connection
// to open the file finds the journal and takes the write back. While another connection has the
// file open, the log stays and the write goes through it as before. The log is put back when the
// scope goes; the program's own opening of the database puts it back too, should that fail or the
// program end first.
class RollbackJournalScope
{
public:
    // incomingBytes: about how much the write brings, such as the size of the file it reads.
    RollbackJournalScope(const QSqlDatabase &db, qint64 incomingBytes);
    ~RollbackJournalScope();
    RollbackJournalScope(const RollbackJournalScope &) = delete;
    RollbackJournalScope &operator=(const RollbackJournalScope &) = delete;

    // True while the write goes through the rollback journal.
    bool active() const { return m_active; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};
