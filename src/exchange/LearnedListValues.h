// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ListFingerprints.h"
#include "store/FieldCatalogue.h"
#include "store/SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <array>
#include <memory>

class TDataModule1;
struct sqlite3;

// The import's learning of list values, as it goes: a value of a list field that the field's list
// does not hold yet is added to the list table with the other new values of its row, before the
// row's item, inside the import's transaction. Letter case is ignored when values are compared, as
// ListValues::contains does; empty values are never learned.
//
// The texts of a large list stay in the database. While a field's list holds at most `HeldValues`
// values, their case-folded texts are kept in memory. A list that grows beyond that (a file that
// brings a new value with every item) is found through fingerprints of its values, eight bytes
// each, that point to the rows of the list table; a value whose fingerprint is met is read back
// from its row and compared. Once `fingerprinted` values have fingerprints, the values met after
// go to a temporary table of the connection, dropped at the end, asked with one insert-or-ignore
// per value, so that memory stays bounded whatever the size of the file.
//
// The import works each value out (Value) on the thread that reads its rows, where Met tells the
// values met before, which need no asking.
class LearnedListValues
{
public:
    // How many values of one field's list are held in memory before it is found by fingerprints.
    static constexpr int HeldValues = 2000;
    // How many values of the large lists are found by fingerprints (some 10 to 15 MB of them).
    static constexpr qsizetype FingerprintedValues = 1000000;

    // Reads what the collection's lists hold. Call inside the import's transaction. Throws StoreError.
    LearnedListValues(TDataModule1 &dm, const QString &collection, qsizetype fingerprinted = FingerprintedValues);
    ~LearnedListValues();
    LearnedListValues(const LearnedListValues &) = delete;
    LearnedListValues &operator=(const LearnedListValues &) = delete;

    // A value of a list field worked out before it is learned, on any thread: its text, case
    // folded, and the hash that finds it.
    struct Value
    {
        QString text;
        QString folded;
        quint64 hash = 0;
        bool known = false; // met before in the import: its list holds it

        void set(int dataFieldNumber, QStringView value);
    };

    // What the thread that reads the rows has met of each list field's values, so that a value
    // met before in the import is known to its list without asking it. At most HeldValues texts
    // of a field are kept; values past those are asked as any other.
    class Met
    {
    public:
        // Sets value.known when the value has been met before in its field.
        void note(int dataFieldNumber, Value &value);

    private:
        std::array<QSet<QString>, FieldCatalogue::FieldCount> m_fields; // case folded
    };

    // Readies the memory that learning the value will look at, before it is learned.
    void expect(const Value &value) const { m_fingerprints.prefetch(value.hash); }
    // Notes the value of the list field for its list when the list does not hold it yet and it is
    // not known; add() then stores the row's new values. False, with the "Conversion Error ..."
    // message for `row` and `heading` and the database's reason, when the list cannot be read.
    bool learn(int dataFieldNumber, const Value &value, int row, const QString &heading, QString *error);
    // Adds the new values of the row to the lists, in one insert. False, with the message for the
    // first value the database refuses, when one cannot be stored; the values before it are kept.
    bool add(QString *error);
    // How many values have been added to the lists.
    int learnedCount() const { return m_learned; }

private:
    struct Pending
    {
        int dataFieldNumber = 0;
        qsizetype from = 0; // the text: its place in m_pendingUtf8
        qsizetype bytes = 0;
        QString folded;
        quint64 hash = 0;
        int row = 0;
        const QString *heading = nullptr;
    };
    struct Held
    {
        QString folded;
        qint64 row = 0; // of the list table
    };
    struct Field
    {
        QMultiHash<quint64, Held> held; // by hash, while the list is small
        bool large = false;             // the list has grown beyond HeldValues
    };
    // Whether the field's list holds the folded value of that hash. Throws StoreError.
    bool holds(int dataFieldNumber, const QString &folded, quint64 hash);
    // Notes the folded value of that hash as one the list holds, in that row of the list table.
    // Throws StoreError.
    void note(int dataFieldNumber, const QString &folded, quint64 hash, qint64 row);
    void noteLarge(int dataFieldNumber, const QString &folded, quint64 hash, qint64 row);
    void makeLarge(Field &field, int dataFieldNumber);
    // Whether the row of the list table holds the folded value of the field. Throws StoreError.
    bool rowHolds(qint64 row, int dataFieldNumber, const QString &folded);
    // Adds the folded value to the temporary table: true when it was there already. Throws StoreError.
    bool rememberInTable(int dataFieldNumber, const QString &folded);
    void makeTable();
    static quint64 hashOf(int dataFieldNumber, const QString &folded);
    // The insert of that many rows of the list table. Throws StoreError.
    SqliteStatement &appendStatement(int rows);
    // Binds the pending value's row of the list table to the placeholders from `first` on.
    void bind(SqliteStatement &append, int first, const Pending &value) const;
    // Adds the pending values one at a time, up to the first one refused.
    bool addOneByOne(QString *error);
    QString refusal(const Pending &value, const QString &reason) const;
    // The text as UTF-8, in a buffer kept for the next text.
    QByteArrayView utf8(QStringView text);

    TDataModule1 &m_dm;
    sqlite3 *m_db = nullptr;
    QByteArray m_collectionUtf8;
    // By the number of rows, up to one per list field.
    std::array<std::unique_ptr<SqliteStatement>, FieldCatalogue::FieldCount + 1> m_append;
    std::unique_ptr<SqliteStatement> m_readRow;  // a row of the list table, by its number
    std::unique_ptr<SqliteStatement> m_remember; // into the temporary table; changes nothing when known
    ListFingerprints m_fingerprints;
    std::array<Field, FieldCatalogue::FieldCount> m_fields; // by data field number
    std::array<Pending, FieldCatalogue::FieldCount> m_pending;
    int m_pendingCount = 0;
    QByteArray m_pendingUtf8;
    qint64 m_lastRow = 0; // the highest row number of the list table
    int m_learned = 0;
    QString m_readFolded;
    QByteArray m_utf8;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
