// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/GridColumnWidths.h"

#include <algorithm>

GridColumnWidths::GridColumnWidths(const QFont &font)
    : m_metrics(font)
    , m_advance(0x10000, -1)
    , m_capitalAdvance(0x10000, -1)
{
}

int GridColumnWidths::textWidth(const QString &text, bool capitals) const
{
    return m_metrics.horizontalAdvance(capitals ? text.toUpper() : text);
}

int GridColumnWidths::advance(char16_t c, bool capitals)
{
    std::vector<qint16> &cache = capitals ? m_capitalAdvance : m_advance;
    // A reference into the table, so the first measurement is stored in place and reused.
    qint16 &width = cache[c];
    if (width < 0) {
        const QChar ch(c);
        width = qint16(m_metrics.horizontalAdvance(capitals ? ch.toUpper() : ch));
    }
    return width;
}

int GridColumnWidths::estimate(QStringView text, bool capitals)
{
    int width = 0;
    // Per-character advances are summed without kerning, a cheap estimate for many rows; only the
    // widest text is measured exactly, in widths().
    for (QChar c : text)
        width += advance(c.unicode(), capitals);
    return width;
}

void GridColumnWidths::start(const std::array<bool, Columns> &capitals)
{
    m_capitals = capitals;
    // start() must come before measure(); it clears the widest texts of the previous pass.
    m_widest.fill(0);
    m_widestText.fill(QString());
}

void GridColumnWidths::measure(const QVector<BrowseRow> &rows)
{
    for (const BrowseRow &row : rows) {
        // Column 0, the key, is not measured and its width stays 0.
        for (int c = 1; c < Columns; ++c) {
            const QStringView cell = row.cell(c);
            if (cell.isEmpty())
                continue;
            const int width = estimate(cell, m_capitals[c]);
            // Only the text with the widest estimate is kept for each column.
            if (width > m_widest[c]) {
                m_widest[c] = width;
                m_widestText[c] = cell.toString();
            }
        }
    }
}

std::array<int, GridColumnWidths::Columns> GridColumnWidths::widths(const QStringList &headings) const
{
    std::array<int, Columns> result{};
    for (int c = 1; c < Columns; ++c) {
        // Each heading is measured in capitals; the column takes the wider of it and its widest
        // cell.
        result[c] = textWidth(headings.value(c), true);
        if (!m_widestText[c].isEmpty())
            result[c] = std::max(result[c], textWidth(m_widestText[c], m_capitals[c]));
    }
    return result;
}
