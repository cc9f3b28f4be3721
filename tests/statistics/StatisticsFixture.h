// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TestDatabase.h"
#include "store/FilterParser.h"
#include "store/Schema.h"

#include <QSqlQuery>

// Coins: Mint and mint (one group), an accented maker with amounts above 9 x 10^13, a negative
// purchase price, an item without a maker; dates with a year at their end, a year alone, a date
// without a year. Stamps: one Mint item. Empty: no items.
struct StatisticsFixture
{
    StatisticsFixture()
    {
        db.addCollection(QStringLiteral("Coins"));
        db.addCollection(QStringLiteral("Stamps"));
        db.addCollection(QStringLiteral("Empty"));
        db.addItem(QStringLiteral("Coins"), {{"Name", "a"},
                                             {"Manufacturer", "Mint"},
                                             {"RetailPrice", "10.0001"},
                                             {"PurchasePrice", "5"},
                                             {"CurrentValue", "7.5"},
                                             {"PurchaseDate", "8/16/1998"},
                                             {"Location", "Safe"}});
        db.addItem(QStringLiteral("Coins"), {{"Name", "b"},
                                             {"Manufacturer", "mint"},
                                             {"PurchasePrice", "-2.5"},
                                             {"CurrentValue", "1"},
                                             {"InsuredValue", "3"},
                                             {"PurchaseDate", "1/2/2001"}});
        db.addItem(QStringLiteral("Coins"), {{"Name", "c"},
                                             {"Manufacturer", QString::fromUtf8("Émile & Söhne")},
                                             {"PurchasePrice", "90000000000000.0001"},
                                             {"CurrentValue", "90000000000000.5"},
                                             {"PurchaseDate", "1998"},
                                             {"Location", "Safe"}});
        db.addItem(QStringLiteral("Coins"),
                   {{"Name", "d"}, {"PurchaseDate", "soon"}, {"ValuedDate", "2020"}, {"Location", "safe"}});
        db.addItem(QStringLiteral("Stamps"),
                   {{"Name", "e"}, {"Manufacturer", "Mint"}, {"PurchasePrice", "1"}, {"PurchaseDate", "3/3/1998"}});
    }

    // The names of the items a filter of the browse grid finds, in order; the error if it cannot.
    QStringList names(const QString &filter)
    {
        QString error;
        const auto condition = FilterParser::translate(filter, Schema::collection(), &error);
        if (!condition)
            return {error};
        QSqlQuery q(db.dm().database());
        q.prepare(QStringLiteral("SELECT Name FROM Collection WHERE %1 ORDER BY Name").arg(condition->sql));
        for (const QVariant &v : condition->values)
            q.addBindValue(v);
        q.exec();
        QStringList found;
        while (q.next())
            found.append(q.value(0).toString());
        return found;
    }

    TestDatabase db;
};
