// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Query;

// Borrows one of the data module's shared statement objects for one operation and gives it back
// when the borrower's scope ends, however it ends: closed, unprepared, its text and parameters
// cleared.
//
//     BorrowedQuery q(*dm.FieldSetupQuery);
//     q->setSql({...});
class BorrowedQuery
{
public:
    explicit BorrowedQuery(Query &query)
        : m_query(&query)
    {
    }
    ~BorrowedQuery() { giveBack(); }
    BorrowedQuery(const BorrowedQuery &) = delete;
    BorrowedQuery &operator=(const BorrowedQuery &) = delete;

    Query &operator*() const { return *m_query; }
    Query *operator->() const { return m_query; }

    // Gives the statement object back now; the guard then does nothing more.
    void giveBack();

private:
    Query *m_query;
};
