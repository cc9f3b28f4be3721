// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One level of grouping: consecutive rows with the same text in `column` (exact comparison) form a
// group. Levels nest in the order of ReportDefinition::groups, the first being the outermost; each
// level has its own header and footer band (ReportBand::group gives the level).
struct ReportGroup
{
    QString column;
    // The whole group (header, rows and footer) starts on a new page when it does not fit on the
    // rest of the page but fits on an empty one.
    bool keepTogether = false;
    // The group's header prints again at the top of each page the group goes on to.
    bool repeatHeaderOnNewPage = false;
    // Each group starts on a new page (the first one too, unless the page has nothing on it yet).
    bool newPageBefore = false;
    // A new page starts after each group's footer, except after the last group.
    bool newPageAfter = false;

    bool operator==(const ReportGroup &) const = default;
};
