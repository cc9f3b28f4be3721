// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/HeadingAssignment.h"

#include "exchange/LabelMatcher.h"

HeadingAssignment::HeadingAssignment(const EntryCatalogue &catalogue, const QStringList &headings)
{
    const QList<int> positions = LabelMatcher(catalogue).matches(headings);
    int ignores = 0; // Ignore_Field entries used
    int pending = 0; // columns left out since the last assigned one
    for (int column = 0; column < headings.size(); ++column) {
        const int position = positions.at(column);
        // A column is assigned when it names a field or the notes; the wizard's lists hold each
        // text once, so a second column of the same label is left out.
        if (!EntryCatalogue::isTarget(position) || m_entries.contains(catalogue.entry(position), Qt::CaseInsensitive)) {
            const QString heading = headings.at(column).trimmed();
            m_unmatched.append(heading.isEmpty() ? QStringLiteral("Column %1").arg(column + 1)
                                                 : QStringLiteral("Column %1: %2").arg(column + 1).arg(heading));
            ++pending;
            continue;
        }
        if (ignores + pending > EntryCatalogue::IgnoreCount) {
            m_complete = false;
            m_unassignedFrom = column;
            return;
        }
        for (; pending > 0; --pending)
            m_entries.append(catalogue.entry(EntryCatalogue::FirstIgnorePosition + ignores++));
        m_entries.append(catalogue.entry(position));
    }
}

QString HeadingAssignment::message() const
{
    if (m_unmatched.isEmpty() && m_complete)
        return {};
    QString text;
    if (!m_unmatched.isEmpty())
        text = QStringLiteral("These columns have no field of that label in the collection and are left out:\n\n") +
               m_unmatched.join(u'\n');
    if (!m_complete)
        text += QStringLiteral("%1Only %2 columns can be left out before the last one assigned: the columns from "
                               "column %3 on are not assigned.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral("\n\n"))
                    .arg(EntryCatalogue::IgnoreCount)
                    .arg(m_unassignedFrom + 1);
    return text;
}
