// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LabelMatcher.h"

#include <QSet>

LabelMatcher::LabelMatcher(const EntryCatalogue &catalogue)
    : m_catalogue(catalogue)
{
}

// For each trimmed label, every position is scanned: the first entry whose trimmed text matches
// regardless of case is kept as a fallback, and the first such entry not yet used wins. With
// "Size" at positions 3 and 7, the labels "Size", "Size", "Size" give 3, then 7, then 3 again
// because both are used.
QList<int> LabelMatcher::matches(const QStringList &labels) const
{
    QList<int> result;
    QSet<int> used;
    for (const QString &label : labels) {
        const QString wanted = label.trimmed();
        int chosen = -1;
        for (int position = 0; position < m_catalogue.size(); ++position) {
            if (m_catalogue.entry(position).trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            if (chosen < 0)
                chosen = position;
            if (!used.contains(position)) {
                chosen = position;
                break;
            }
        }
        if (chosen >= 0)
            used.insert(chosen);
        result.append(chosen);
    }
    return result;
}

std::optional<QList<int>> LabelMatcher::positions(const QStringList &labels, QString *unknown) const
{
    const QList<int> found = matches(labels);
    // Only the first label that names no entry is reported, even when several fail.
    const qsizetype missing = found.indexOf(-1);
    if (missing < 0)
        return found;
    if (unknown)
        *unknown = labels.at(missing);
    return std::nullopt;
}
