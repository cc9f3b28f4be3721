// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CollectionSelection.h"

int CollectionSelection::indexOf(const QStringList &names, const QString &name)
{
    // The match is exact and case-sensitive; the qsizetype result is narrowed to int and is -1
    // when the name is absent.
    return int(names.indexOf(name));
}

int CollectionSelection::defaultIndex(const QStringList &sortedNames, const QString &defaultCollection)
{
    if (!defaultCollection.isEmpty())
        return indexOf(sortedNames, defaultCollection);
    // With no default set, the first sorted entry is chosen.
    return sortedNames.isEmpty() ? -1 : 0;
}
