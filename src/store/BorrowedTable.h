// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Table;

// Borrows one of the data module's shared tables for one operation and gives it back when the
// borrower's scope ends, however it ends (a return, a thrown StoreError): closed (a row being
// inserted or edited is dropped), no filter, the primary order, no after-post or after-delete hooks.
//
//     BorrowedTable types(*dm.CollTypesTable);
//     types->open();
//     ...
class BorrowedTable
{
public:
    explicit BorrowedTable(Table &table)
        : m_table(&table)
    {
    }
    ~BorrowedTable() { giveBack(); }
    BorrowedTable(const BorrowedTable &) = delete;
    BorrowedTable &operator=(const BorrowedTable &) = delete;

    Table &operator*() const { return *m_table; }
    Table *operator->() const { return m_table; }

    // Gives the table back now; the guard then does nothing more.
    void giveBack();
    // Lets go of the table without touching it (its owner is already gone).
    void release() { m_table = nullptr; }

private:
    Table *m_table;
};
