// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CollectionNames.h"

#include "store/BorrowedTable.h"
#include "store/Money.h"
#include "store/TDataModule1.h"
#include "store/TextOrder.h"

#include <algorithm>

// The collator uses the locale that money is shown in.
CollectionNames::CollectionNames()
    : m_cases(Money::currencyLocale())
{
    // Case-sensitive, so that names TextOrder holds equal, such as "emile" and "Emile", are still
    // ordered by case.
    m_cases.setCaseSensitivity(Qt::CaseSensitive);
}

bool CollectionNames::lessThan(const QString &a, const QString &b) const
{
    // Each step decides only when it finds a difference. The last step compares UTF-16 code units,
    // so distinct names never tie and std::sort and std::upper_bound get a strict order.
    if (const int byLetters = TextOrder::compare(a, b))
        return byLetters < 0;
    if (const int byCase = m_cases.compare(a, b))
        return byCase < 0;
    return a < b;
}

QStringList CollectionNames::load(TDataModule1 &dm)
{
    BorrowedTable table(*dm.CollTypesTable);
    QStringList names;
    table->open();
    for (table->first(); !table->eof(); table->next())
        names.append(table->fieldText(QStringLiteral("CollectionName")));
    table.giveBack();
    sort(names);
    return names;
}

void CollectionNames::sort(QStringList &names)
{
    const CollectionNames order;
    std::sort(names.begin(), names.end(),
              [&order](const QString &a, const QString &b) { return order.lessThan(a, b); });
}

int CollectionNames::insertionIndex(const QStringList &sortedNames, const QString &name)
{
    const CollectionNames order;
    // upper_bound puts the new name after any name equal to it; only an identical name can be
    // equal.
    const auto at = std::upper_bound(sortedNames.cbegin(), sortedNames.cend(), name,
                                     [&order](const QString &a, const QString &b) { return order.lessThan(a, b); });
    return int(at - sortedNames.cbegin());
}
