// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/SqliteStatement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <array>

// Adds items to the item table, each with one insert through a statement prepared once on the
// database's own connection (so inside the caller's transaction), for the import. An item's values are set by
// slot: the Name, the collection, the 45 other fields by data field number, the notes. Slots not
// set hold the empty item: no text, 0 for money and yes/no fields, the collection's name. The
// store gives each item its ID; pictures stay empty.
class ItemInserter
{
public:
    static constexpr int NameSlot = 0;
    static constexpr int CollectionSlot = 1;
    static constexpr int NotesSlot = 47;
    static constexpr int SlotCount = 48;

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

    // A text; the empty text stores nothing (as a cleared field does). The text is copied.
    void setText(int slot, QStringView text);
    // A whole number: money in ten-thousandths, yes/no as 0 or 1.
    void setNumber(int slot, qint64 value);

    // Adds the item and starts the next one from the empty item. Throws StoreError with the
    // database's reason (a value too large for it, a full disk, a busy database).
    void insert();
    // Whether the database has ended the caller's transaction, as it does on some failures (a full
    // disk): what was written in it is gone.
    bool transactionLost() const;

private:
    enum class Kind { Null, Text, Number };
    struct Slot
    {
        Kind kind = Kind::Null;
        qint64 number = 0;  // a Number
        qsizetype from = 0; // a Text: its place in m_texts
        qsizetype bytes = 0;
    };

    void clear();
    [[noreturn]] void fail();

    SqliteStatement m_statement;
    QStringEncoder m_encoder;
    std::array<Slot, SlotCount> m_empty;
    std::array<Slot, SlotCount> m_slots;
    // The texts of the item in UTF-8, the collection's name first, bound until the statement has run.
    QByteArray m_texts;
    qsizetype m_textsUsed = 0;
    qsizetype m_emptyTextsUsed = 0; // the collection's name
};
