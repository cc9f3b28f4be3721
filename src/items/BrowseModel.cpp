// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/BrowseModel.h"

#include "items/BrowseRowSource.h"
#include "store/StoreError.h"

#include <QHash>
#include <QSet>
#include <algorithm>

BrowseModel::BrowseModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_held(CachedRows)
{
    // One empty heading per column, so setHeadings() and headerData() can index m_headings by
    // column.
    for (int c = 0; c < ColumnCount; ++c)
        m_headings.append(QString());
}

BrowseModel::~BrowseModel() = default;

int BrowseModel::rowCount(const QModelIndex &parent) const
{
    // There is one row per key. The rows' values are read only when they are shown.
    return parent.isValid() ? 0 : int(m_keys.size());
}

int BrowseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Returns the row held for this key, or reads the rows around it. It gives null when the source
// fails, so callers show empty cells.
const BrowseRow *BrowseModel::held(int row) const
{
    if (row < 0 || row >= m_keys.size())
        return nullptr;
    if (const BrowseRow *found = m_held.object(m_keys[row]))
        return found;
    // Read the block of rows around this one that are not held.
    const int first = row - row % BlockRows;
    const int end = std::min(first + BlockRows, int(m_keys.size()));
    QVector<qint64> wanted;
    for (int r = first; r < end; ++r)
        if (!m_held.contains(m_keys[r]))
            wanted.append(m_keys[r]);
    QVector<BrowseRow> rows;
    if (m_source) {
        try {
            rows = m_source->rows(wanted);
        } catch (const StoreError &e) {
            // Shown empty this time and read again the next time they are asked for (a database
            // locked by another program a moment too long).
            qWarning("The browse grid could not read its rows: %s", qPrintable(e.text()));
            return nullptr;
        }
    }
    // Each row the source returned is removed from wanted, so that only keys the source no longer
    // has remain.
    for (BrowseRow &read : rows) {
        wanted.removeOne(read.key());
        m_held.insert(read.key(), new BrowseRow(std::move(read)));
    }
    // An item no longer stored shows empty cells rather than being looked for again and again.
    for (qint64 key : std::as_const(wanted))
        m_held.insert(key, new BrowseRow(key, BrowseRow::Cells{}));
    return m_held.object(m_keys[row]);
}

BrowseRow BrowseModel::row(int row) const
{
    const BrowseRow *found = held(row);
    // A row that could not be read comes back as a default BrowseRow.
    return found ? *found : BrowseRow();
}

QString BrowseModel::text(int row, int column) const
{
    if (row < 0 || row >= m_keys.size())
        return {};
    // The key column is taken from the key list, without reading the row.
    if (column == KeyColumn)
        return QString::number(m_keys[row]);
    const BrowseRow *found = held(row);
    return found ? found->cell(column).toString() : QString();
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const
{
    // Invalid and child indexes give no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    return {};
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool BrowseModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // Only a range that lies fully inside the rows is removed.
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_keys.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    // Only the keys and the held rows are dropped; the source is not changed.
    for (int r = row; r < row + count; ++r)
        m_held.remove(m_keys[r]);
    m_keys.remove(row, count);
    endRemoveRows();
    return true;
}

void BrowseModel::sort(int column, Qt::SortOrder order)
{
    // Sorting by the key column, by a column out of range, or without a source does nothing.
    if (column <= KeyColumn || column >= ColumnCount || !m_source)
        return;
    QVector<qint64> keys = m_source->orderedKeys(column);
    // Items added here that the source does not (yet) list stay, at the end.
    const QSet<qint64> listed(keys.cbegin(), keys.cend());
    for (qint64 key : std::as_const(m_keys))
        if (!listed.contains(key))
            keys.append(key);
    // Descending order reverses the whole list, so the appended keys come first. For example, if
    // the source lists [5,3] and the model also holds 9, ascending gives [5,3,9] and descending
    // gives [9,3,5].
    if (order == Qt::DescendingOrder)
        std::reverse(keys.begin(), keys.end());

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<qint64> keyOfBefore; // the item each persistent index points at
    QHash<qint64, int> newRowOf; // the new row of each of those items
    // The key each persistent index points at is recorded first, with -1 as its new row until the
    // new order is known.
    for (const QModelIndex &i : before) {
        keyOfBefore.append(key(i.row()));
        newRowOf.insert(keyOfBefore.last(), -1);
    }
    for (int r = 0; r < keys.size(); ++r)
        if (auto found = newRowOf.find(keys[r]); found != newRowOf.end())
            *found = r;
    m_keys = std::move(keys);
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = newRowOf.value(keyOfBefore[i], -1);
        // An index whose key is not in the new order becomes invalid; every other index moves to
        // its key's new row in the same column.
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void BrowseModel::setHeadings(const QStringList &headings)
{
    // Missing headings become empty and extra ones are ignored. The headings change without a
    // reset, so the rows stay as they are.
    for (int c = 0; c < ColumnCount; ++c)
        m_headings[c] = headings.value(c);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void BrowseModel::setSource(std::shared_ptr<BrowseRowSource> source, QVector<qint64> keys)
{
    beginResetModel();
    m_source = std::move(source);
    m_keys = std::move(keys);
    // Rows held for the old source are dropped, so every row is read again from the new one.
    m_held.clear();
    endResetModel();
}

void BrowseModel::setRow(int row, const BrowseRow &value)
{
    // A row out of range is ignored. The new value is held and shown, but not written to the
    // source.
    if (row < 0 || row >= m_keys.size())
        return;
    m_held.insert(m_keys[row], new BrowseRow(value));
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void BrowseModel::appendRow(const BrowseRow &value)
{
    // An appended row is held at once, so it shows without a read. sort() keeps it at the end
    // while the source does not list it.
    const int row = int(m_keys.size());
    beginInsertRows({}, row, row);
    m_keys.append(value.key());
    m_held.insert(value.key(), new BrowseRow(value));
    endInsertRows();
}
