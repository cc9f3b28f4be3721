// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/BorrowedQuery.h"

#include "store/Query.h"

void BorrowedQuery::giveBack()
{
    // A second call, such as the destructor after an explicit giveBack, finds null and does
    // nothing.
    if (!m_query)
        return;
    // The pointer is cleared before reset is called.
    Query *query = m_query;
    m_query = nullptr;
    query->reset();
}
