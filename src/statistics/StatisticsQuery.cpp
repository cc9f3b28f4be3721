// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsQuery.h"

#include "collections/CollectionFilter.h"
#include "store/FilterParser.h"
#include "store/Schema.h"
#include "store/TextOrder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

using StatisticsChoice::Grouping;

StatisticsQuery::StatisticsQuery(const QSqlDatabase &db, const QString &collection)
    : m_db(db)
    , m_collection(collection)
{
}

std::optional<StatisticsTotals> StatisticsQuery::summary(QString *error) const
{
    const auto all = run(Grouping{}, error);
    if (!all)
        return std::nullopt;
    return all->isEmpty() ? StatisticsTotals{} : all->first().totals;
}

QString StatisticsQuery::valueExpression(const Grouping &grouping)
{
    const QString column = Schema::quoted(grouping.column());
    if (grouping.isYear())
        return QStringLiteral("CASE WHEN substr(%1, -4) GLOB '[0-9][0-9][0-9][0-9]' THEN substr(%1, -4) ELSE '' END")
            .arg(column);
    return QStringLiteral("COALESCE(%1, '')").arg(column);
}

std::optional<StatisticsGroups> StatisticsQuery::groups(const Grouping &grouping, QString *error) const
{
    auto groups = run(grouping, error);
    if (!groups)
        return std::nullopt;
    if (grouping.isYear()) {
        // Four digits sort as numbers; the items without a year go last.
        std::sort(groups->begin(), groups->end(), [](const StatisticsGroup &a, const StatisticsGroup &b) {
            if (a.isNone() != b.isNone())
                return b.isNone();
            return a.value < b.value;
        });
        Money cumulative;
        for (StatisticsGroup &g : *groups)
            if (!g.isNone()) {
                cumulative += g.totals.purchase;
                g.cumulativePurchase = cumulative;
            }
    } else {
        // In the program's text order, each value's sort key made once (a field of unique values
        // makes as many groups as items); the exact text breaks ties.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(size_t(groups->size()));
        for (qsizetype i = 0; i < groups->size(); ++i)
            keys.emplace_back(TextOrder::sortKey(groups->at(i).value), i);
        std::sort(keys.begin(), keys.end(), [&groups](const auto &a, const auto &b) {
            if (const int order = a.first.compare(b.first))
                return order < 0;
            return groups->at(a.second).value < groups->at(b.second).value;
        });
        StatisticsGroups sorted;
        sorted.reserve(groups->size());
        for (const auto &key : keys)
            sorted.append(std::move((*groups)[key.second]));
        *groups = std::move(sorted);
    }
    return groups;
}

std::optional<StatisticsGroups> StatisticsQuery::run(const Grouping &grouping, QString *error) const
{
    QString where;
    QVariantList values;
    if (!allCollections()) {
        // One pass over the items in the file's order ("+" keeps the collection's index out of it):
        // looking up each item through the index costs more than twice as much when the collection
        // holds many of them, and a small collection costs one pass at most.
        where = QStringLiteral(" WHERE +\"Collection\" = ? COLLATE NOCASE");
        values = {m_collection};
    }
    const bool grouped = grouping.kind != Grouping::Kind::None;
    const QString key = grouped ? valueExpression(grouping) : QStringLiteral("''");
    // Values that differ in the case of a to z only are one group, shown as one of its spellings.
    const QString shown = grouped && !grouping.isYear() ? QStringLiteral("MIN(%1)").arg(key) : key;
    QString sql = QStringLiteral("SELECT %1, COUNT(*), SUM(\"RetailPrice\"), SUM(\"PurchasePrice\"), "
                                 "SUM(\"CurrentValue\"), SUM(\"InsuredValue\") FROM %2%3")
                      .arg(shown, Schema::quoted(Schema::collection().name), where);
    if (grouped)
        sql += QStringLiteral(" GROUP BY %1%2")
                   .arg(key, grouping.isYear() ? QString() : QStringLiteral(" COLLATE NOCASE"));

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    auto failed = [&]() -> std::optional<StatisticsGroups> {
        if (error)
            *error = QStringLiteral("The statistics cannot be computed: %1").arg(query.lastError().text());
        return std::nullopt;
    };
    if (!query.prepare(sql))
        return failed();
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return failed();
    StatisticsGroups groups;
    while (query.next()) {
        StatisticsGroup g;
        g.value = query.value(0).toString();
        g.totals.count = query.value(1).toLongLong();
        g.totals.retail = Money::fromUnits(query.value(2).toLongLong());
        g.totals.purchase = Money::fromUnits(query.value(3).toLongLong());
        g.totals.current = Money::fromUnits(query.value(4).toLongLong());
        g.totals.insured = Money::fromUnits(query.value(5).toLongLong());
        if (grouped || g.totals.count > 0)
            groups.append(g);
    }
    // A sum beyond 64 bits stops the statement with an error only when its row is stepped to.
    if (query.lastError().isValid())
        return failed();
    return groups;
}

QString StatisticsQuery::filterOf(const Grouping &grouping, const StatisticsGroup &group) const
{
    QString condition;
    switch (grouping.kind) {
    case Grouping::Kind::Collection:
        return CollectionFilter::of(group.value);
    case Grouping::Kind::Field:
        condition = grouping.column() + QStringLiteral(" = ") + FilterParser::quoted(group.value);
        break;
    case Grouping::Kind::PurchaseYear:
    case Grouping::Kind::ValueYear:
        if (group.isNone())
            return QString();
        condition = grouping.column() + QStringLiteral(" like ") + FilterParser::quoted(u'%' + group.value);
        break;
    case Grouping::Kind::None:
        break;
    }
    if (allCollections())
        return condition;
    const QString collection = CollectionFilter::of(m_collection);
    return condition.isEmpty() ? collection : collection + QStringLiteral(" And ") + condition;
}
