// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FieldCatalogue.h"
#include "store/SqliteStatement.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>

class TDataModule1;

// The import's learning of list values, as it goes: a value of a list field that the field's list
// does not hold yet is added to the list table at once, inside the import's transaction. Letter
// case is ignored when values are compared, as ListValues::contains does; empty values are never
// learned.
//
// Nothing grows in memory with the number of values: which values a list holds is kept, case
// folded, in a temporary table of the connection (filled from the list table at the start, added
// to as values are learned, and dropped at the end), and asked with one insert-or-ignore per value.
// Only the last value met in each field is remembered, so a run of the same value costs nothing.
class LearnedListValues
{
public:
    // Reads what the collection's lists hold. Call inside the import's transaction. Throws StoreError.
    LearnedListValues(TDataModule1 &dm, const QString &collection);
    ~LearnedListValues();
    LearnedListValues(const LearnedListValues &) = delete;
    LearnedListValues &operator=(const LearnedListValues &) = delete;

    // Adds the value of the list field to its list when the list does not hold it yet. False, with
    // the "Conversion Error ..." message for `row` and `heading` and the database's reason, when
    // it cannot be stored.
    bool learn(int dataFieldNumber, QStringView value, int row, const QString &heading, QString *error);
    // How many values have been added to the lists.
    int learnedCount() const { return m_learned; }

private:
    bool isKnown(int dataFieldNumber, QStringView value, QString *reason);

    TDataModule1 &m_dm;
    QString m_collection;
    QByteArray m_collectionUtf8;
    std::unique_ptr<SqliteStatement> m_remember;            // into the temporary table; changes nothing when known
    std::unique_ptr<SqliteStatement> m_append;              // a row of the list table
    std::array<QString, FieldCatalogue::FieldCount> m_last; // by data field number: the value met last
    int m_learned = 0;
};
