// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FieldCatalogue.h"
#include "store/SqliteStatement.h"

#include <QSet>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <array>
#include <memory>

class TDataModule1;
struct sqlite3;

// The import's learning of list values, as it goes: a value of a list field that the field's list
// does not hold yet is added to the list table at once, inside the import's transaction. Letter
// case is ignored when values are compared, as ListValues::contains does; empty values are never
// learned.
//
// Memory stays bounded whatever the size of the file. While a field's list holds at most
// `HeldValues` values, their case-folded texts are kept in memory. A list that grows beyond that
// (a file that brings a new value with every item) moves to a temporary table of the connection,
// dropped at the end, asked with one insert-or-ignore per value. Only the last value met in each
// field is remembered besides, so a run of the same value costs nothing.
class LearnedListValues
{
public:
    // How many values of one field's list are held in memory before it moves to the table.
    static constexpr int HeldValues = 2000;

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
    struct Field
    {
        QSet<QString> held;   // case folded, while the list is small
        bool inTable = false; // the list has grown beyond HeldValues: its values are in the table
        QString last;         // the value met last
    };
    // Notes the folded value as one the list holds: true when it held it already. Throws StoreError.
    bool remember(int dataFieldNumber, const QString &folded);
    bool rememberInTable(int dataFieldNumber, const QString &folded);
    void moveToTable(Field &field, int dataFieldNumber);
    // The text as UTF-8, in a buffer kept for the next text.
    QByteArrayView utf8(QStringView text);

    TDataModule1 &m_dm;
    sqlite3 *m_db = nullptr;
    QByteArray m_collectionUtf8;
    std::unique_ptr<SqliteStatement> m_remember; // into the temporary table; changes nothing when known
    std::unique_ptr<SqliteStatement> m_append;   // a row of the list table
    std::array<Field, FieldCatalogue::FieldCount> m_fields; // by data field number
    int m_learned = 0;
    QString m_folded; // the value met last, case folded
    QByteArray m_utf8;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
