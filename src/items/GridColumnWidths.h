// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/BrowseRow.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <array>
#include <vector>


// Text widths for the browse grid's columns: each column as wide as the widest of its heading and
// its cells, shown in capitals (money amounts as they are), in the grid's font. Rows are measured
// as they come, a batch at a time; rather than measuring every cell, the widest text of a column
// is picked by adding up cached character widths, and only that text is measured exactly.
class GridColumnWidths
{
public:
    static constexpr int Columns = BrowseRow::ColumnCount + 1;

    explicit GridColumnWidths(const QFont &font);

    // The exact pixel width of the text, converted to capitals when asked.
    int textWidth(const QString &text, bool capitals) const;
    // Which columns (0 to 46) are measured in capitals; forgets the rows measured.
    void start(const std::array<bool, Columns> &capitals);
    void measure(const QVector<BrowseRow> &rows);
    // Widths for columns 0 to 46 of the headings and the rows measured (column 0, the key, is 0).
    std::array<int, Columns> widths(const QStringList &headings) const;

private:
    int estimate(QStringView text, bool capitals);
    int advance(char16_t c, bool capitals);

    QFontMetrics m_metrics;
    std::vector<qint16> m_advance;        // width of each character; -1 until measured
    std::vector<qint16> m_capitalAdvance; // width of each character's capital; -1 until measured
    std::array<bool, Columns> m_capitals{};
    std::array<int, Columns> m_widest{};      // estimated width of the widest cell so far
    std::array<QString, Columns> m_widestText; // its text
};
