// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsChoice.h"

#include "store/FieldCatalogue.h"

namespace StatisticsChoice {

int fieldOf(Measure measure)
{
    // The field follows the enum's order: Retail (1) gives 3, Purchase 4, Current 5 and Insured 6.
    return measure == Measure::Count ? -1 : 2 + int(measure);
}

QString keyOf(Measure measure)
{
    // The keys are indexed by the enum's value, so their order must match Measure.
    static const std::array<const char *, MeasureCount> keys{"count", "retail", "purchase", "current", "insured"};
    return QString::fromLatin1(keys[size_t(measure)]);
}

std::optional<Measure> measureOfKey(const QString &key)
{
    // The key is trimmed and compared without regard to case, so " Retail " finds Measure::Retail.
    for (Measure m : measures)
        if (keyOf(m).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

QString labelOf(Measure measure, const QStringList &fieldLabels)
{
    if (measure == Measure::Count)
        return QStringLiteral("Count");
    const int field = fieldOf(measure);
    // value() gives an empty string for an index past the list, so a short list falls back to the
    // catalogue's default label.
    const QString label = fieldLabels.value(field).trimmed();
    return label.isEmpty() ? FieldCatalogue::defaultLabel(field) : label;
}

QString Grouping::column() const
{
    switch (kind) {
    case Kind::Field:
        return FieldCatalogue::column(field);
    case Kind::PurchaseYear:
        // The year groupings read the columns of fields 8 and 9, the same fields whose labels
        // labelOf builds their names from.
        return FieldCatalogue::column(8);
    case Kind::ValueYear:
        return FieldCatalogue::column(9);
    case Kind::Collection:
        return QStringLiteral("Collection");
    case Kind::None:
        break;
    }
    return QString();
}

bool isGroupingField(int number)
{
    // A number the catalogue does not know is turned down before its kind is asked.
    if (!FieldCatalogue::isField(number))
        return false;
    const auto kind = FieldCatalogue::entryKind(number);
    return kind == FieldCatalogue::EntryKind::Text || kind == FieldCatalogue::EntryKind::DropDown ||
           kind == FieldCatalogue::EntryKind::Measure;
}

QList<Grouping> groupings(bool allCollections)
{
    QList<Grouping> list;
    // Fields come in data field number order, ahead of the years and the collection.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        if (isGroupingField(n))
            list.append(Grouping::byField(n));
    list.append({Grouping::Kind::PurchaseYear});
    list.append({Grouping::Kind::ValueYear});
    if (allCollections)
        list.append({Grouping::Kind::Collection});
    return list;
}

QString labelOf(const Grouping &grouping, const QStringList &fieldLabels)
{
    switch (grouping.kind) {
    case Grouping::Kind::Field: {
        const QString label = fieldLabels.value(grouping.field).trimmed();
        return label.isEmpty() ? FieldCatalogue::defaultLabel(grouping.field) : label;
    }
    case Grouping::Kind::PurchaseYear:
        // The name follows the collection's own label of field 8, so a renamed date field renames
        // the year grouping.
        return QStringLiteral("Year of %1").arg(labelOf(Grouping::byField(8), fieldLabels));
    case Grouping::Kind::ValueYear:
        return QStringLiteral("Year of %1").arg(labelOf(Grouping::byField(9), fieldLabels));
    case Grouping::Kind::Collection:
        return QStringLiteral("Collection");
    case Grouping::Kind::None:
        break;
    }
    return QString();
}

QString keyOf(const Grouping &grouping)
{
    switch (grouping.kind) {
    case Grouping::Kind::Field:
        return FieldCatalogue::column(grouping.field);
    case Grouping::Kind::PurchaseYear:
        return QStringLiteral("purchase-year");
    case Grouping::Kind::ValueYear:
        return QStringLiteral("value-year");
    case Grouping::Kind::Collection:
        return QStringLiteral("collection");
    case Grouping::Kind::None:
        break;
    }
    return QString();
}

std::optional<Grouping> groupingOf(const QString &text, const QStringList &fieldLabels)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // All groupings are searched, so "collection" is read even when the window covers one
    // collection; field groupings are skipped here because their keys are column names, which are
    // tried last.
    for (const Grouping &g : groupings(true))
        if (g.kind != Grouping::Kind::Field && keyOf(g).compare(wanted, Qt::CaseInsensitive) == 0)
            return g;
    // Labels come before column names, and a matching label is final: a label of a field that
    // cannot group gives nothing, without trying column names.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        if (fieldLabels.value(n).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return isGroupingField(n) ? std::optional<Grouping>(Grouping::byField(n)) : std::nullopt;
    // Only text that matched no key and no label is looked up as a column name.
    const int number = FieldCatalogue::numberOfColumn(wanted);
    if (isGroupingField(number))
        return Grouping::byField(number);
    return std::nullopt;
}

QStringList labelsOf(const FieldLayoutTable &layout)
{
    QStringList labels;
    // Labels come in the layout's order, so the index is the data field number only when the
    // layout lists the fields in that order.
    for (const FieldLayoutEntry &entry : layout)
        labels.append(entry.Label);
    return labels;
}

} // namespace StatisticsChoice
