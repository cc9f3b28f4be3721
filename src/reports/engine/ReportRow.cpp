// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportRow.h"

#include <QStringList>

// Builds a name-to-position map once per source and reads a row's values through it, matching a
// name as given first and then in lower case.
ReportRow::Columns ReportRow::columns(const QStringList &names)
{
    auto map = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < names.size(); ++i) {
        map->insert(names.at(i), i);
        map->insert(names.at(i).toLower(), i);
    }
    return map;
}

QVariant ReportRow::value(const QString &column) const
{
    if (!m_columns)
        return {};
    auto it = m_columns->constFind(column);
    if (it == m_columns->cend())
        it = m_columns->constFind(column.toLower());
    // A row with fewer values than the map has positions reads as missing the columns past its
    // end.
    if (it == m_columns->cend() || *it >= m_values.size())
        return {};
    return m_values.at(*it);
}

bool ReportRow::has(const QString &column) const
{
    return m_columns && (m_columns->contains(column) || m_columns->contains(column.toLower()));
}
