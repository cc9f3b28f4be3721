// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/ListValues.h"

#include "collections/CollectionFilter.h"
#include "store/BorrowedQuery.h"
#include "store/BorrowedTable.h"
#include "store/FieldCatalogue.h"
#include "store/TDataModule1.h"

namespace ListValues {

QHash<int, QStringList> load(TDataModule1 &dm, const QString &collection)
{
    QHash<int, QStringList> values;
    BorrowedTable lists(*dm.ListsTable);
    lists->setIndexName(QStringLiteral("Collection"));
    lists->setFilter(CollectionFilter::of(collection));
    lists->setFiltered(true);
    lists->open();
    for (lists->first(); !lists->eof(); lists->next()) {
        const int n = int(lists->fieldInt(QStringLiteral("DataFieldNumber")));
        // Rows whose number is not a list field are dropped. Values of one field are appended in
        // the order the rows are read. A field without rows gets no key in the hash.
        if (FieldCatalogue::isListField(n))
            values[n].append(lists->fieldText(QStringLiteral("Values")));
    }
    return values;
}

bool contains(const QStringList &values, const QString &text)
{
    // This is a linear scan over whole strings, ignoring case. For example, "Oak" matches "oak"
    // but not "oak ".
    for (const QString &v : values)
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList listFieldLabels(TDataModule1 &dm, const QString &collection)
{
    const QList<int> &fields = FieldCatalogue::listFields();
    QHash<int, QString> stored;
    {
        // The inner scope gives the query back before the labels are assembled.
        BorrowedQuery q(*dm.FieldSetupQuery);
        QStringList lines{QStringLiteral("Select * From FieldSetup"),
                          QStringLiteral("Where Collection = :CollectionName")};
        // For list fields {3, 7} the added lines are "And (DataFieldNumber = 3" and "Or
        // DataFieldNumber = 7)". The parentheses keep the Or terms under the Collection condition.
        // With no list fields, no And line is added.
        for (int i = 0; i < fields.size(); ++i)
            lines.append(
                (i == 0 ? QStringLiteral("And (DataFieldNumber = ") : QStringLiteral("Or   DataFieldNumber = ")) +
                QString::number(fields[i]) + (i + 1 == fields.size() ? QStringLiteral(")") : QString()));
        lines.append(QStringLiteral("Order by DataFieldNumber"));
        q->setSql(lines);
        q->prepare();
        // The collection name is bound as a parameter and is not pasted into the SQL text.
        q->setParamText(QStringLiteral("CollectionName"), collection);
        q->open();
        for (; !q->eof(); q->next()) {
            const int n = int(q->fieldInt(QStringLiteral("DataFieldNumber")));
            // When the query returns more than one row for a field number, only the first is kept.
            if (!stored.contains(n))
                stored.insert(n, q->fieldText(QStringLiteral("DataFieldLabel")));
        }
    }
    QStringList labels;
    for (int n : fields)
        labels.append(stored.contains(n) ? stored.value(n) : FieldCatalogue::defaultLabel(n));
    return labels;
}

QString fieldFilter(const QString &collection, int dataFieldNumber)
{
    // For field 5 this yields the collection filter followed by " and DataFieldNumber = 5".
    return CollectionFilter::of(collection) + QStringLiteral(" and DataFieldNumber = ") +
           QString::number(dataFieldNumber);
}

void LearnListValue(TDataModule1 &dm, const QString &collection, int dataFieldNumber, const QString &value)
{
    BorrowedTable lists(*dm.ListsTable);
    // The table is opened with no filter set here before the new row is inserted.
    lists->open();
    lists->insert();
    lists->setFieldText(QStringLiteral("Collection"), collection);
    lists->setFieldInt(QStringLiteral("DataFieldNumber"), dataFieldNumber);
    lists->setFieldText(QStringLiteral("Values"), value);
    lists->post();
}

void LearnListValues(TDataModule1 &dm, const QString &collection, const QList<std::pair<int, QString>> &values,
                     int *stored)
{
    // *stored is reset before anything else, so it reads 0 when values is empty or the first
    // insert throws.
    if (stored)
        *stored = 0;
    // An empty list returns without borrowing or opening the list table.
    if (values.isEmpty())
        return;
    BorrowedTable lists(*dm.ListsTable);
    lists->open();
    for (const auto &[dataFieldNumber, value] : values) {
        lists->insert();
        lists->setFieldText(QStringLiteral("Collection"), collection);
        lists->setFieldInt(QStringLiteral("DataFieldNumber"), dataFieldNumber);
        lists->setFieldText(QStringLiteral("Values"), value);
        lists->post();
        // The count grows only after post() returns, so it counts only the rows actually posted.
        if (stored)
            ++*stored;
    }
}

} // namespace ListValues
