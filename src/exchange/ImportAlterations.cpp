// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImportAlterations.h"

#include <QStringList>

namespace {
// "rows 4 and 9": the import's messages count rows, as the verify table numbers them.
QString rowsText(const LineNumbers &rows)
{
    // Both the singular and the plural word are passed, so the list reads right for one row or for
    // many.
    return rows.text(QStringLiteral("row"), QStringLiteral("rows"));
}
} // namespace

QStringList ImportAlterations::summary() const
{
    // Sentences come in a fixed order: cut values, values read as zero, then short rows. A kind
    // with no rows adds nothing, so an empty result means nothing was altered.
    QStringList sentences;
    // A count of 1 takes the singular sentence without a number; any larger count is written out
    // before the sentence.
    if (!m_cut.isEmpty())
        sentences.append(m_cut.count() == 1
                             ? QStringLiteral("1 value was cut to the length of its field (%1).").arg(rowsText(m_cut))
                             : QStringLiteral("%1 values were cut to the length of their field (%2).")
                                   .arg(m_cut.count())
                                   .arg(rowsText(m_cut)));
    if (!m_zero.isEmpty())
        sentences.append(
            m_zero.count() == 1
                ? QStringLiteral("1 money value is no amount and was read as 0.00 (%1).").arg(rowsText(m_zero))
                : QStringLiteral("%1 money values are no amount and were read as 0.00 (%2).")
                      .arg(m_zero.count())
                      .arg(rowsText(m_zero)));
    // This kind counts rows, not values: each short row is added once, however many of its fields
    // keep their defaults.
    if (!m_filled.isEmpty())
        sentences.append(m_filled.count() == 1
                             ? QStringLiteral("1 row has fewer values than there are columns; its last fields keep "
                                              "their defaults (%1).")
                                   .arg(rowsText(m_filled))
                             : QStringLiteral("%1 rows have fewer values than there are columns; their last fields "
                                              "keep their defaults (%2).")
                                   .arg(m_filled.count())
                                   .arg(rowsText(m_filled)));
    return sentences;
}
