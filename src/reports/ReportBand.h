#pragma once

#include "reports/ReportElement.h"

#include <QList>

// A horizontal strip of a report with its elements. Heights in inches.
struct ReportBand
{
    enum class Kind {
        PageHeader,  // top of every page
        GroupHeader, // before the first row of each group
        Detail,      // once per row
        DetailChild, // after each detail band; stretches with its memo element
        GroupFooter, // after the last row of each group
        Summary,     // once, after the last row
        PageFooter   // bottom of every page
    };

    Kind kind = Kind::Detail;
    qreal height = 0;
    QList<ReportElement> elements;
    // A band that does not print still takes part: rows are counted and summed, groups start and end.
    bool printed = true;
    // Start a new page after the band's turn, whether it printed or not.
    bool newPageAfter = false;
};
