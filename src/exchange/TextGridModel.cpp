// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TextGridModel.h"

#include "store/VisibleText.h"

TextGridModel::TextGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TextGridModel::setHeadings(const QStringList &headings)
{
    // The reset is needed because the column count follows the number of headings.
    beginResetModel();
    m_headings = headings;
    endResetModel();
}

void TextGridModel::setRows(const QList<QStringList> &rows, bool numbered)
{
    beginResetModel();
    m_rows = rows;
    m_rowCount = int(rows.size());
    // Dropping the reader and the block makes rowAt() return the held rows.
    m_read = nullptr;
    m_block.clear();
    m_blockStart = -1;
    m_numbered = numbered;
    endResetModel();
}

void TextGridModel::setSource(int rowCount, RowReader read, bool numbered)
{
    beginResetModel();
    m_rows.clear();
    // A null reader gives zero rows, so rowAt() never calls an empty function.
    m_rowCount = read ? rowCount : 0;
    m_read = std::move(read);
    m_block.clear();
    m_blockStart = -1;
    m_numbered = numbered;
    endResetModel();
}

const QStringList *TextGridModel::rowAt(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    if (!m_read)
        return &m_rows.at(row);
    // A row outside the block read last replaces that block. For example, row 300 loads rows 256
    // to 383, fewer at the end of the file, and later rows in that range need no further reads.
    if (m_blockStart < 0 || row < m_blockStart || row >= m_blockStart + m_block.size()) {
        m_blockStart = row - row % BlockRows;
        m_block.clear();
        for (int r = m_blockStart; r < std::min(m_blockStart + BlockRows, m_rowCount); ++r)
            m_block.append(m_read(r));
    }
    return &m_block.at(row - m_blockStart);
}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    // There is always at least one column, so the raw lines, which have no headings, still have a
    // column to show in.
    return parent.isValid() ? 0 : int(qMax<qsizetype>(1, m_headings.size()));
}

QString TextGridModel::cellText(int row, int column) const
{
    const QStringList *values = column < 0 ? nullptr : rowAt(row);
    if (!values)
        return {};
    // Row numbers count from 1; the values then start at column 1.
    if (m_numbered && column == 0)
        return QString::number(row + 1);
    // value() gives an empty string for a missing index, so short rows show empty cells.
    const QString value = values->value(m_numbered ? column - 1 : column);
    const QString shown = VisibleText::left(value, ShownLength);
    // When the cut kept the whole value, the value is shown as it is. Otherwise an ellipsis
    // (U+2026) marks where it was cut.
    if (shown.size() == value.size())
        return value;
    return shown + QChar(0x2026);
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headings.value(section);
    return {};
}
