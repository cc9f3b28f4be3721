// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// A transaction that commits when commit() is called and rolls back when it goes out of scope
// without it. The outermost one takes the database's write lock when it starts (so a check it
// reads stays true until it writes), waiting a few seconds while another program writes; inner
// ones are savepoints within it. Throws StoreError with the database's reason when it refuses.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(const QSqlDatabase &db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    void commit();

private:
    bool run(const QString &statement, QString *reason);

    sqlite3 *m_db = nullptr;
    bool m_outermost = false;
    QString m_name;
    bool m_done = false;
};
