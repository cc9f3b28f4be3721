// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/BrowseRow.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QStringList>
#include <QVector>
#include <memory>

class BrowseRowSource;

// The browse grid's table of text: column 0 holds each item's key as decimal text, columns 1 to
// 46 the grid columns; the heading of each column is its field label. No cell can be edited.
//
// The model holds the keys of the items in the grid's order (one integer per row) and reads the
// texts of rows from its source only when they are asked for, a block of rows at a time, keeping
// a bounded number of them: a grid of 100,000 items costs little more memory than one of 100.
class BrowseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int KeyColumn = 0;
    static constexpr int ColumnCount = BrowseRow::ColumnCount + 1;
    static constexpr int BlockRows = 64;    // rows read together
    static constexpr int CachedRows = 4096; // rows kept

    explicit BrowseModel(QObject *parent = nullptr);
    ~BrowseModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    // Orders the rows by a grid column as the source orders it; descending is the ascending order
    // reversed. Each row keeps its own item (the selection follows it). The key column is never
    // sorted by. Throws StoreError when the source cannot be read; the order is then unchanged.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // headings[c] is the heading of column c (0 to 46).
    void setHeadings(const QStringList &headings);
    QString heading(int column) const { return m_headings.value(column); }
    // The items of the source, given as their keys in the order to show.
    void setSource(std::shared_ptr<BrowseRowSource> source, QVector<qint64> keys);
    const QVector<qint64> &keys() const { return m_keys; }
    // A new text for a row (its key stays).
    void setRow(int row, const BrowseRow &value);
    void appendRow(const BrowseRow &value);
    // The texts of a row, read from the source when not held.
    BrowseRow row(int row) const;
    qint64 key(int row) const { return m_keys.value(row, -1); }
    // The row of the item with this key, or -1.
    int rowOfKey(qint64 key) const { return int(m_keys.indexOf(key)); }
    // Column 0: the key as decimal text; columns 1 to 46: the cell's text.
    QString text(int row, int column) const;
    // How many rows' texts are held now (at most CachedRows).
    int heldRows() const { return int(m_held.size()); }

private:
    const BrowseRow *held(int row) const;

    QStringList m_headings;
    QVector<qint64> m_keys;
    std::shared_ptr<BrowseRowSource> m_source;
    mutable QCache<qint64, BrowseRow> m_held;
};
