// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GridColumnOrder.h"

#include "store/BorrowedTable.h"
#include "store/Table.h"

namespace {

const QString CollectionNameColumn = QStringLiteral("CollectionName");
const QString GridDataColumn = QStringLiteral("GridData");

} // namespace

GridColumnOrder::GridColumnOrder()
{
    // Field 0 goes in column 1, field 1 in column 2, and so on.
    for (int n = 0; n < ColumnCount; ++n)
        m_column[n] = n + 1;
}

GridColumnOrder GridColumnOrder::fromGridData(const QString &gridData)
{
    GridColumnOrder order;
    const int used = std::min<int>(int(gridData.size()), ColumnCount);
    for (int n = 0; n < used; ++n) {
        // The character's code is the column number. A text starting with codes 2 then 1 puts
        // field 0 in column 2 and field 1 in column 1. A code of 0 or above ColumnCount leaves
        // that field at its default.
        const int code = gridData[n].unicode();
        if (code >= 1 && code <= ColumnCount)
            order.m_column[n] = code;
    }
    return order;
}

GridColumnOrder GridColumnOrder::fromHeadings(const QStringList &headings, const QStringList &labels)
{
    GridColumnOrder order;
    std::array<bool, ColumnCount> found{};
    // Indexed by column number 1 to ColumnCount, hence one extra slot.
    std::array<bool, ColumnCount + 1> taken{};
    for (int n = 0; n < ColumnCount; ++n) {
        const QString label = labels.value(n);
        for (int c = 1; c <= ColumnCount && !found[n]; ++c) {
            if (headings.value(c - 1) == label) {
                order.m_column[n] = c;
                found[n] = true;
                taken[c] = true;
            }
        }
    }
    // Unmatched fields take the lowest free columns, in field order. With field 0 matched to
    // column 2, field 1 to column 1 and field 2 unmatched, field 2 takes column 3.
    int free = 1;
    for (int n = 0; n < ColumnCount; ++n) {
        if (found[n])
            continue;
        while (free <= ColumnCount && taken[free])
            ++free;
        // With no column left, the remaining fields keep their default columns, which other fields
        // may already hold.
        if (free > ColumnCount)
            break;
        order.m_column[n] = free;
        taken[free] = true;
    }
    return order;
}

QString GridColumnOrder::toGridData() const
{
    QString text(ColumnCount, Qt::Uninitialized);
    for (int n = 0; n < ColumnCount; ++n)
        text[n] = QChar(ushort(m_column[n]));
    return text;
}

int GridColumnOrder::fieldInColumn(int column) const
{
    // The scan runs from the highest field down, so a column shared by two fields gives the higher
    // one.
    for (int n = ColumnCount - 1; n >= 0; --n)
        if (m_column[n] == column)
            return n;
    return -1;
}

GridColumnOrder GridColumnOrder::read(Table &gridTable, const QString &collectionName)
{
    BorrowedTable borrowed(gridTable);
    gridTable.open();
    // A collection with no row gets the default order.
    if (!gridTable.locate(CollectionNameColumn, collectionName))
        return {};
    return fromGridData(gridTable.fieldText(GridDataColumn));
}

void GridColumnOrder::write(Table &gridTable, const QString &collectionName) const
{
    BorrowedTable borrowed(gridTable);
    gridTable.open();
    if (gridTable.locate(CollectionNameColumn, collectionName)) {
        gridTable.edit();
        gridTable.setFieldText(GridDataColumn, toGridData());
        gridTable.post();
    } else {
        // The values are given in the order collection name, then grid data.
        gridTable.insertRecord({collectionName, toGridData()});
    }
}
