// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsChoice.h"
#include "statistics/StatisticsGroup.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statistics of one collection or of all, computed by the database: one statement with
// COUNT and SUM over the item rows (grouped when asked), money summed exactly in its stored
// ten-thousandths. Nothing is read item by item.
//
// A field's groups are its values compared as the program's filters compare them (without regard
// to the case of a to z), so a group's filter finds exactly its items; an empty value is a group of
// its own. The year of a date is its last four characters when they are four digits ("8/16/1998",
// "Aug 1998"); other dates have none.
class StatisticsQuery
{
public:
    // An empty collection name stands for all collections.
    StatisticsQuery(const QSqlDatabase &db, const QString &collection);

    bool allCollections() const { return m_collection.isEmpty(); }
    const QString &collection() const { return m_collection; }

    // The count and totals of all the items; nothing, with the reason, when the database fails
    // (a total beyond what 64 bits hold among others).
    std::optional<StatisticsTotals> summary(QString *error) const;
    // The groups: years in ascending order, the items without a year last; other values in the
    // order of the user's language, "(none)" first.
    std::optional<StatisticsGroups> groups(const StatisticsChoice::Grouping &grouping, QString *error) const;

    // The filter text of the browse grid for a group's items ("Collection = 'Coins' And Location =
    // 'Safe'", "PurchaseDate like '%1998'"); empty when no filter can tell them (the items without
    // a year).
    QString filterOf(const StatisticsChoice::Grouping &grouping, const StatisticsGroup &group) const;
    // The SQL expression of the grouping's value: what the statement groups by.
    static QString valueExpression(const StatisticsChoice::Grouping &grouping);

private:
    std::optional<StatisticsGroups> run(const StatisticsChoice::Grouping &grouping, QString *error) const;

    QSqlDatabase m_db;
    QString m_collection;
};
