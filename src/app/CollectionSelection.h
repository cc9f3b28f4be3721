// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The rules behind the collection selectors: which one is chosen at start-up (the names and
// their order come from CollectionNames).
class CollectionSelection
{
public:
    // The entry equal to the name, or -1.
    static int indexOf(const QStringList &names, const QString &name);
    // The start-up choice: the entry equal to the default collection when one is set (-1 when
    // none is equal), otherwise the first entry (-1 for an empty list).
    static int defaultIndex(const QStringList &sortedNames, const QString &defaultCollection);
};
