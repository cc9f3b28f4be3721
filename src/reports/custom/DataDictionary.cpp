// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/DataDictionary.h"

#include "store/Schema.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <QSet>
#include <QSqlQuery>

namespace {
// The item table's name as the table list and field list store it; both lookups ignore letter
// case.
constexpr auto ItemTableName = "Collection.DB";

// Flags are stored as text, and only "T" or "t" counts as true, so an empty, null or any other
// value is false.
bool flag(const QVariant &value)
{
    return value.toString().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0;
}
} // namespace

// Matching ignores letter case, and any unknown or empty name, "dtString" among them, falls to
// Text.
DictionaryField::Type DataDictionary::typeOf(const QString &typeName)
{
    if (typeName.compare(QStringLiteral("dtCurrency"), Qt::CaseInsensitive) == 0)
        return DictionaryField::Type::Money;
    if (typeName.compare(QStringLiteral("dtBoolean"), Qt::CaseInsensitive) == 0)
        return DictionaryField::Type::Logical;
    if (typeName.compare(QStringLiteral("dtMemo"), Qt::CaseInsensitive) == 0)
        return DictionaryField::Type::Memo;
    if (typeName.compare(QStringLiteral("dtAutoinc"), Qt::CaseInsensitive) == 0)
        return DictionaryField::Type::AutoInc;
    return DictionaryField::Type::Text;
}

bool DataDictionary::load(const QSqlDatabase &db, DataDictionary *dictionary, QString *error)
{
    // Every failure gets the same prefix, and `error` may be null.
    auto failWith = [&](const QString &text) {
        if (error)
            *error = QStringLiteral("The report fields cannot be read: %1").arg(text);
        return false;
    };
    // Filled in a local copy and handed over only at the end, so a failure leaves the caller's
    // dictionary as it was.
    DataDictionary d;
    d.m_tableName = QString::fromLatin1(ItemTableName);
    QSqlQuery tables(db);
    tables.prepare(QStringLiteral("SELECT TableAlias FROM TableTable WHERE TableName = ? COLLATE NOCASE"));
    tables.addBindValue(d.m_tableName);
    if (!tables.exec())
        return failWith(SqliteStatement::reason(tables.lastError()));
    // Only the first matching row of the table list gives the alias.
    if (!tables.next())
        return failWith(QStringLiteral("the item table is not in the table list."));
    d.m_tableAlias = tables.value(0).toString();

    QSqlQuery fields(db);
    // Ordered by rowid, so the fields keep the order in which the field list was filled.
    fields.prepare(QStringLiteral("SELECT FieldName, FieldAlias, Selectable, Searchable, Sortable, DataType "
                                  "FROM FieldTable WHERE TableName = ? COLLATE NOCASE ORDER BY rowid"));
    fields.addBindValue(d.m_tableName);
    if (!fields.exec())
        return failWith(SqliteStatement::reason(fields.lastError()));
    while (fields.next()) {
        DictionaryField f;
        f.column = fields.value(0).toString();
        f.alias = fields.value(1).toString();
        f.selectable = flag(fields.value(2));
        f.searchable = flag(fields.value(3));
        f.sortable = flag(fields.value(4));
        f.typeName = fields.value(5).toString();
        f.type = typeOf(f.typeName);
        // Only columns the item table has can reach a statement.
        if (Schema::collection().column(f.column))
            d.m_fields.append(f);
    }
    // This is also the result when every listed column is unknown to the item table.
    if (d.m_fields.isEmpty())
        return failWith(QStringLiteral("the field list is empty."));
    *dictionary = d;
    return true;
}

// Each stage fails with its own message, so the user can tell which list could not be built. The
// field list is not touched once the table list fails.
bool DataDictionary::rebuild(TDataModule1 &dm, const QString &alias, DataDictionary *dictionary, QString *error)
{
    try {
        dm.CreateTableTable();
        dm.RegisterItemTable(alias);
    } catch (const StoreError &e) {
        if (error)
            *error = QStringLiteral("Error initializing Table table\n\n%1").arg(e.text());
        return false;
    }
    try {
        dm.CreateFieldTable();
        dm.FillDataDictionary();
    } catch (const StoreError &e) {
        if (error)
            *error = QStringLiteral("Error initializing Field table\n\n%1").arg(e.text());
        return false;
    }
    // The lists are read back from the data module's database only after both were rebuilt.
    return load(dm.database(), dictionary, error);
}

QList<DictionaryField> DataDictionary::selectableFields() const
{
    QList<DictionaryField> list;
    for (const DictionaryField &f : m_fields)
        if (f.selectable)
            list.append(f);
    return list;
}

// A linear search; with two columns differing only in letter case, the first in field-list order
// wins.
const DictionaryField *DataDictionary::byColumn(const QString &column) const
{
    for (const DictionaryField &f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const DictionaryField *DataDictionary::byAlias(const QString &alias) const
{
    for (const DictionaryField &f : m_fields)
        if (f.alias.compare(alias, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Column names win, so a text that is one field's column name and another field's alias finds the
// first.
const DictionaryField *DataDictionary::find(const QString &columnOrAlias) const
{
    const DictionaryField *f = byColumn(columnOrAlias);
    return f ? f : byAlias(columnOrAlias);
}

// Non-selectable fields are skipped. Aliases are compared case-folded, so with "Price" and "price"
// both selectable, only the first is mapped, under its own spelling.
QHash<QString, QString> DataDictionary::aliasMap() const
{
    QHash<QString, QString> map;
    QSet<QString> seen;
    for (const DictionaryField &f : m_fields) {
        const QString folded = f.alias.toCaseFolded();
        if (!f.selectable || seen.contains(folded))
            continue;
        seen.insert(folded);
        map.insert(f.alias, f.column);
    }
    return map;
}
