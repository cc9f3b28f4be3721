// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/BrowseRow.h"

#include <QVector>

// Where the browse grid's rows come from: the keys of the items browsed in an order, and the
// texts of any of them on demand.
class BrowseRowSource
{
public:
    virtual ~BrowseRowSource() = default;

    // The keys of the items browsed, in the rising order of grid column 1 to 46 (items whose
    // cells sort together in key order). Throws StoreError.
    virtual QVector<qint64> orderedKeys(int column) = 0;
    // The rows of these items, in any order; items no longer stored are left out. Throws StoreError.
    virtual QVector<BrowseRow> rows(const QVector<qint64> &keys) = 0;
};
