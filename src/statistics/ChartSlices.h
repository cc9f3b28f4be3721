// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsChoice.h"
#include "statistics/StatisticsGroup.h"

#include <QList>
#include <QString>

// What a chart draws of some groups for one measure: the largest groups by the measure, each a bar
// or a slice, and the rest added up as "Other". Years keep their order; other groupings go from the
// largest down. The table beside the chart keeps every group.
struct ChartSlice
{
    QString label;
    double value = 0;  // what is drawn: a count or an amount in currency units
    QString valueText; // the exact figure
    int group = -1;    // the group's index, or -1 for "Other"
};

class ChartSlices
{
public:
    static constexpr int MostShown = 12;

    static QList<ChartSlice> of(const StatisticsGroups &groups, const StatisticsChoice::Grouping &grouping,
                                StatisticsChoice::Measure measure);
};
