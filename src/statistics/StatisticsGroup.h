// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsTotals.h"

#include <QList>
#include <QString>

// The items that share one value of the grouping (a field's text without regard to the case of a
// to z, or a year), with their count and totals.
struct StatisticsGroup
{
    // The value as stored ("Mint", "1998"); empty for the items without one.
    QString value;
    StatisticsTotals totals;
    // For years of purchase: the purchase prices of this year and of every year before it.
    Money cumulativePurchase;

    bool isNone() const { return value.isEmpty(); }
    // The name shown: the value, or "(none)".
    QString name() const { return isNone() ? StatisticsText::none() : value; }
};

using StatisticsGroups = QList<StatisticsGroup>;
