// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/ListValuesModel.h"

#include "collections/ListValues.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

ListValuesModel::ListValuesModel(TDataModule1 &dm, const QString &collection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_collection(collection)
{
}

ListValuesModel::~ListValuesModel() = default;

// The list table is borrowed lazily on first use. It stays borrowed until close() or a failed
// showField resets m_lists. The double dereference goes through the optional and then the
// BorrowedTable.
Table &ListValuesModel::lists()
{
    if (!m_lists)
        m_lists.emplace(*m_dm.ListsTable);
    return **m_lists;
}

void ListValuesModel::showField(int dataFieldNumber)
{
    // The reset covers the whole reload, so views see one change. m_field is set even when loading
    // then fails.
    beginResetModel();
    m_rows.clear();
    m_field = dataFieldNumber;
    try {
        Table &lists = this->lists();
        // The table is closed before setFilter so that the new filter takes effect on open().
        lists.close();
        lists.setFilter(ListValues::fieldFilter(m_collection, dataFieldNumber));
        lists.setFiltered(true);
        lists.open();
        for (lists.first(); !lists.eof(); lists.next())
            m_rows.append({lists.currentKey(), lists.fieldText(QStringLiteral("Values"))});
    } catch (...) {
        m_rows.clear();
        m_lists.reset();
        endResetModel();
        throw;
    }
    endResetModel();
}

QString ListValuesModel::value(int row) const
{
    // A row out of range yields an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows[row].value : QString();
}

bool ListValuesModel::removeValue(int row, QString *error)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    try {
        // A closed table or a missing key is turned into a StoreError, so it goes down the same
        // error path as a store failure.
        if (!m_lists || !(*m_lists)->isOpen() || !(*m_lists)->gotoKey(m_rows[row].key))
            throw StoreError(QStringLiteral("The value %1 is no longer in the list.").arg(m_rows[row].value));
        (*m_lists)->remove();
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    // The model row is removed only after the store delete succeeded.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

void ListValuesModel::close()
{
    beginResetModel();
    m_rows.clear();
    // Resetting the optional gives the borrowed list table back.
    m_lists.reset();
    endResetModel();
}

int ListValuesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListValuesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ListValuesModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects invalid or child indexes before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[index.row()].value;
    return {};
}

QVariant ListValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Only horizontal section 0 has a header text; vertical headers are empty.
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(QStringLiteral("Values")) : QVariant();
    return QVariant();
}
