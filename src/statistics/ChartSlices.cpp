// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartSlices.h"

#include <algorithm>
#include <numeric>

using StatisticsChoice::Measure;

QList<ChartSlice> ChartSlices::of(const StatisticsGroups &groups, const StatisticsChoice::Grouping &grouping,
                                  Measure measure)
{
    // order holds the group indices 0 to n-1; the stable sort puts them from the largest measure
    // down and keeps the groups' own order among ties.
    QList<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    auto measured = [&](int index) { return groups.at(index).totals.amount(measure); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return measured(a) > measured(b); });
    // mid takes the first MostShown (12) indices, or all of them when there are fewer.
    QList<int> shown = order.mid(0, MostShown);
    // For years, the shown indices go back into the groups' own order.
    if (grouping.isYear())
        std::sort(shown.begin(), shown.end());

    auto sliceOf = [measure](const StatisticsTotals &totals, const QString &label, int group) {
        return ChartSlice{label, totals.chartValue(measure), StatisticsText::measure(totals, measure), group};
    };
    QList<ChartSlice> slices;
    for (int index : shown)
        slices.append(sliceOf(groups.at(index).totals, groups.at(index).name(), index));
    // With 15 groups, the 3 smallest are added into one "Other" slice with group -1; 12 groups or
    // fewer give no "Other".
    if (order.size() > MostShown) {
        StatisticsTotals rest;
        for (int i = MostShown; i < order.size(); ++i)
            rest += groups.at(order.at(i)).totals;
        slices.append(sliceOf(rest, StatisticsText::other(), -1));
    }
    return slices;
}
