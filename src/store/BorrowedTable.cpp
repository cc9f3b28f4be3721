// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/BorrowedTable.h"

#include "store/Table.h"

void BorrowedTable::giveBack()
{
    // A second call, such as the destructor after giveBack or release, finds null and does
    // nothing.
    if (!m_table)
        return;
    // The pointer is cleared before reset is called.
    Table *table = m_table;
    m_table = nullptr;
    table->reset();
}
