// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

class TDataModule1;

// The names of the collections, as every list of them shows them: read from the collection
// table and sorted as people read them in the user's language ("Émile" before "Zoe").
class CollectionNames
{
public:
    // Every collection name of the collection table, sorted. Throws StoreError; the table is
    // left closed either way.
    static QStringList load(TDataModule1 &dm);

    static void sort(QStringList &names);
    // Where a new name goes so that the sorted list stays sorted.
    static int insertionIndex(const QStringList &sortedNames, const QString &name);

    // The order: the program's text order (the user's language without regard to case), then
    // case, then character codes, so that no two different names are ever equal.
    CollectionNames();
    bool lessThan(const QString &a, const QString &b) const;

private:
    QCollator m_cases;
};
