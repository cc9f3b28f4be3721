// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class TDataModule1;

// One column of the item table as the data dictionary presents it to report designers.
struct DictionaryField
{
    enum class Type { Text, Money, Logical, Memo, AutoInc };

    QString column;   // the column's name in the item table
    QString alias;    // the name shown: the collection's label of the field
    QString typeName; // as stored: "dtString", "dtCurrency", "dtBoolean", "dtMemo", "dtAutoinc"
    Type type = Type::Text;
    bool selectable = false;
    bool searchable = false;
    bool sortable = false;

    bool operator==(const DictionaryField &) const = default;
};

// The item table under the chosen collection's name and its columns under the collection's labels, as
// the table list and field list hold them once the data module has rebuilt them. It says which
// columns a report may show, search and sort by; it does not limit the rows to the collection.
class DataDictionary
{
public:
    // Reads the table list and field list. False, with a text for the user, when they are missing,
    // empty or cannot be read.
    static bool load(const QSqlDatabase &db, DataDictionary *dictionary, QString *error);
    // Rebuilds both lists from the current field layout under this alias, then reads them.
    static bool rebuild(TDataModule1 &dm, const QString &alias, DataDictionary *dictionary, QString *error);

    QString tableName() const { return m_tableName; }   // the item table as the lists name it
    QString tableAlias() const { return m_tableAlias; } // the collection's name
    const QList<DictionaryField> &fields() const { return m_fields; }
    QList<DictionaryField> selectableFields() const;

    // Found without regard to letter case; null when there is none.
    const DictionaryField *byColumn(const QString &column) const;
    const DictionaryField *byAlias(const QString &alias) const;
    // By column name first, then by alias.
    const DictionaryField *find(const QString &columnOrAlias) const;

    // Alias -> column name for the selectable columns (the first column of an alias shown twice).
    // Keys are the aliases as shown; compare them without regard to letter case.
    QHash<QString, QString> aliasMap() const;

    static DictionaryField::Type typeOf(const QString &typeName);

private:
    QString m_tableName;
    QString m_tableAlias;
    QList<DictionaryField> m_fields;
};
