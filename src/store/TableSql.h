// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Schema.h"

#include <QString>
#include <QVariantList>
#include <QVector>

// The statements of a table's cursor, written from its definition. Values are never part of the
// text: every statement takes them as bound parameters, in the order its description gives.
class TableSql
{
public:
    explicit TableSql(const TableDef &definition);

    // The key column ("rowid" for tables without one).
    QString keyExpression() const;
    // The ORDER BY list for the named secondary order ("" for the primary order), the key last.
    // Throws StoreError for an order the table does not have.
    QString order(const QString &indexName) const;
    // The keys of the rows that pass the filter text (none when empty), in the order; the filter's
    // values are added to `values`. Throws StoreError for a filter that cannot be used.
    QString keys(const QString &filter, const QString &indexName, QVariantList *values) const;
    // For an order by one text column: the key and that column of the rows that pass the filter,
    // unordered, for TextOrder::Sorter to order (SQL's sorter would call the collation for every
    // comparison). Empty for any other order.
    QString keysAndOrderText(const QString &filter, const QString &indexName, QVariantList *values) const;
    // The first key, in the order, of a row that passes the filter and whose column holds the
    // stored value (NULL when it is null); the values to bind are added to `values`.
    QString locate(const QString &filter, const QString &indexName, const ColumnDef &column, const QVariant &stored,
                   bool caseInsensitive, QVariantList *values) const;
    // Every column of one row; binds the key.
    QString fetch() const;
    // Adds a row with the marked columns (all unmarked: default values); binds them in column order.
    QString insert(const QVector<bool> &columns) const;
    // Changes the marked columns of one row; binds them in column order, then the key.
    QString update(const QVector<bool> &columns) const;
    // Deletes one row; binds the key.
    QString remove() const;

private:
    QString where(const QString &filter, QVariantList *values) const;
    QStringList quotedColumns(const QVector<bool> &columns) const;

    const TableDef &m_def;
};
