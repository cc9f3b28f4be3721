// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/GridColumnOrder.h"
#include "items/BrowseRowSource.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>

class SqliteStatement;
class Table;

// Turns item rows into browse grid rows: each grid column gets the text of the field the column
// order puts there (of the highest-numbered one when several share it). Money shows in the
// currency format (an empty amount as zero), yes/no fields as True or False (empty when unset),
// everything else as stored.
//
// As the grid's source it reads the items that pass a filter text: their keys in the order of a
// column, and the texts of the rows the grid shows, by key, with prepared statements.
class BrowseRowReader : public BrowseRowSource
{
public:
    // Converts single rows only (read()).
    BrowseRowReader(const GridColumnOrder &order, const QLocale &locale);
    // Reads the items that pass the item table's filter text (all items when empty). Throws
    // StoreError for a filter that cannot be used among others.
    BrowseRowReader(const QSqlDatabase &db, const QString &filter, const GridColumnOrder &order, const QLocale &locale);
    ~BrowseRowReader() override;

    // Text columns (and column 0, meaning the name) sort in the program's text order; money by
    // amount (an empty amount as zero); yes/no fields unset, then False, then True.
    QVector<qint64> orderedKeys(int column) override;
    QVector<BrowseRow> rows(const QVector<qint64> &keys) override;
    // At most count items that pass the filter, in key order, after the item with key after
    // (-1: from the first). Throws StoreError.
    QVector<BrowseRow> rowsAfter(qint64 after, int count);
    // How many items pass the filter (the grid's row count), before anything is read. When they
    // are a large share of the table, the reading goes through the table in key order: an index
    // of the filter's column (the collection) would find every item with a jump of its own, which
    // costs several times as much per item and leaves the items to sort. Throws StoreError.
    void setRowCount(qsizetype rows);

    // The current row of the item table.
    BrowseRow read(const Table &items) const;
    // The grid's text for a stored value of data field n.
    QString cellText(int field, const QVariant &stored) const;

private:
    SqliteStatement &statement(std::unique_ptr<SqliteStatement> &slot, const QString &sql);
    QString selectList() const;
    BrowseRow rowFrom(const SqliteStatement &statement, int first) const;
    QString where(const QString &extra = QString()) const;
    QString from() const;

    QSqlDatabase m_db;
    QString m_condition;   // SQL of the filter, or empty
    QVariantList m_values; // its bound values
    std::array<int, BrowseRow::ColumnCount> m_fieldInColumn{};
    QLocale m_locale;
    QString m_zero;            // the text of an empty amount, by far the most common one
    bool m_wholeTable = false; // read through the whole table, not through an index
    std::unique_ptr<SqliteStatement> m_byKey;
    std::unique_ptr<SqliteStatement> m_after;
};
