// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/LayoutColumns.h"

#include "reports/custom/DataDictionary.h"
#include "reports/layout/ReportDefinition.h"

namespace LayoutColumns {

namespace {
// Keeps the list free of empty names and of names differing only in letter case; the first
// spelling stays.
void addOnce(QStringList *list, const QString &column)
{
    if (!column.isEmpty() && !list->contains(column, Qt::CaseInsensitive))
        list->append(column);
}
} // namespace

QStringList ofElement(const ReportElement &element)
{
    using Kind = ReportElement::Kind;
    QStringList columns;
    switch (element.kind) {
    // Only a plain Field adds a second column, column2; the other data kinds add only their first.
    case Kind::Field:
        addOnce(&columns, element.column);
        addOnce(&columns, element.column2);
        break;
    case Kind::MoneyField:
    case Kind::YesNoField:
    case Kind::Sum:
    case Kind::Picture:
    case Kind::Memo:
    case Kind::RichText:
    case Kind::Calculation:
        addOnce(&columns, element.column);
        break;
    default:
        break;
    }
    // Children are walked recursively, so a region's children, and theirs, add their columns after
    // the element's own.
    for (const ReportElement &child : element.children)
        for (const QString &column : ofElement(child))
            addOnce(&columns, column);
    return columns;
}

QStringList ofDefinition(const ReportDefinition &definition)
{
    QStringList columns;
    for (const ReportBand &band : definition.bands)
        for (const ReportElement &e : band.elements)
            for (const QString &column : ofElement(e))
                addOnce(&columns, column);
    // Group columns come after every element column, and only when no element has named them
    // already.
    for (const ReportGroup &group : definition.groupLevels())
        addOnce(&columns, group.column);
    return columns;
}

QStringList unread(const ReportDefinition &definition, const QStringList &read)
{
    QStringList missing;
    for (const QString &column : ofDefinition(definition))
        if (!read.contains(column, Qt::CaseInsensitive))
            missing.append(column);
    return missing;
}

QString unreadProblem(const ReportDefinition &definition, const QStringList &read, const DataDictionary &dictionary)
{
    const QStringList missing = unread(definition, read);
    if (missing.isEmpty())
        return {};
    QStringList names;
    for (const QString &column : missing) {
        const DictionaryField *f = dictionary.byColumn(column);
        // Each missing column is named by its dictionary alias when it has a non-empty one, else
        // by the column itself. For example, "price" with alias "Sale Price" shows as "Sale Price"
        // in quotes.
        names.append(QStringLiteral("\"%1\"").arg(f && !f->alias.isEmpty() ? f->alias : column));
    }
    return QStringLiteral("The report shows fields its data does not read, so they would print empty: %1. Add them "
                          "under Data > Fields, or remove them from the layout.")
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace LayoutColumns
