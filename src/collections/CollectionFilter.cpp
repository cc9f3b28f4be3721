// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionFilter.h"

#include "store/FilterParser.h"

namespace CollectionFilter {

// For the name O'Hare it gives Collection = 'O''Hare'.
QString of(const QString &name)
{
    return QStringLiteral("Collection = ") + FilterParser::quoted(name);
}

} // namespace CollectionFilter
