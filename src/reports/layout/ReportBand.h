// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"

#include <QList>

// A horizontal strip of a report with its elements. Heights in inches.
struct ReportBand
{
    enum class Kind {
        Title,        // once, at the top of the first page (under the page header)
        PageHeader,   // top of every page
        ColumnHeader, // under the page header (and the title) on every page
        GroupHeader,  // before the first row of each group of level `group`
        Detail,       // once per row
        DetailChild,  // after each detail band; stretches with its memo element
        GroupFooter,  // after the last row of each group of level `group`
        Summary,      // once, after the last row
        PageFooter    // bottom of every page
    };

    Kind kind = Kind::Detail;
    qreal height = 0;
    QList<ReportElement> elements;
    // A band that does not print still takes part: rows are counted and summed, groups start and end.
    bool printed = true;
    // A band that does not fit on the rest of the page starts on a new page when it fits there;
    // otherwise what does not fit goes on to the next page where the band stands.
    bool keepTogether = true;
    // Start a new page before the band (unless the page has nothing on it yet).
    bool newPageBefore = false;
    // Start a new page after the band's turn, whether it printed or not.
    bool newPageAfter = false;
    // For group headers and footers: the level in ReportDefinition::groups (0 the outermost).
    int group = 0;
    // For the detail band: rows printed side by side in this many columns (label sheets), filling
    // a line of the page from left to right before going down. Widths in inches; a column width of
    // 0 shares the page's width out evenly.
    int columns = 1;
    qreal columnWidth = 0;
    qreal columnSpacing = 0;

    bool operator==(const ReportBand &) const = default;
};
