// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/ItemRow.h"
#include "store/SqliteStatement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// Adds items to the item table, each with one insert through a statement prepared once on the
// database's own connection (so inside the caller's transaction), for the import. An item's values
// come as an ItemRow: the Name, the 45 other fields by data field number, the notes; every item
// gets the collection's name. The store gives each item its ID; pictures stay empty.
class ItemInserter
{
public:
    static constexpr int NameSlot = 0;
    static constexpr int CollectionSlot = 1;
    static constexpr int NotesSlot = 47;
    static constexpr int SlotCount = ItemRow::SlotCount;

    // The slot of a data field number (0 to 45).
    static constexpr int slotOfField(int dataFieldNumber)
    {
        return dataFieldNumber == 0 ? NameSlot : dataFieldNumber + 1;
    }

    // Prepares the statement. Throws StoreError.
    ItemInserter(const QSqlDatabase &db, const QString &collection);
    ~ItemInserter();
    ItemInserter(const ItemInserter &) = delete;
    ItemInserter &operator=(const ItemInserter &) = delete;

    // Adds the item. Throws StoreError with the database's reason (a value too large for it, a
    // full disk, a busy database).
    void insert(const ItemRow &item);
    // Whether the database has ended the caller's transaction, as it does on some failures (a full
    // disk): what was written in it is gone.
    bool transactionLost() const;

private:
    [[noreturn]] void fail();

    SqliteStatement m_statement;
    QByteArray m_collection; // in UTF-8, bound to every item
};
