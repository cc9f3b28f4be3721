// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FieldLayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the statistics count or add up, and what they group the items by.
namespace StatisticsChoice {

// The measure of a chart: the number of items or the total of one of the four values.
enum class Measure { Count, Retail, Purchase, Current, Insured };
constexpr int MeasureCount = 5;
constexpr std::array<Measure, MeasureCount> measures{Measure::Count, Measure::Retail, Measure::Purchase,
                                                     Measure::Current, Measure::Insured};

// The data field number of a value measure (3 to 6); -1 for Count.
int fieldOf(Measure measure);
// The command line's name: count, retail, purchase, current, insured.
QString keyOf(Measure measure);
std::optional<Measure> measureOfKey(const QString &key);
// The name a window shows: "Count", or the collection's label of the value field.
QString labelOf(Measure measure, const QStringList &fieldLabels);

// A grouping: none (the summary), a text or list field by its data field number, the year of the
// Purchase Date or of the Value Date, or the collection (over all collections).
struct Grouping
{
    enum class Kind { None, Field, PurchaseYear, ValueYear, Collection };
    Kind kind = Kind::None;
    int field = -1; // for Field

    static Grouping byField(int number) { return {Kind::Field, number}; }
    bool isYear() const { return kind == Kind::PurchaseYear || kind == Kind::ValueYear; }
    // The item-table column the grouping reads; empty for None.
    QString column() const;
    bool operator==(const Grouping &) const = default;
};

// Whether the items can be grouped by the field: a text, list or measure-unit field.
bool isGroupingField(int number);
// The groupings a window offers, in this order: the grouping fields by data field number, the two
// years, and (over all collections) the collection.
QList<Grouping> groupings(bool allCollections);
// "Manufacturer" (the collection's label), "Year of Purchase Date", "Collection".
QString labelOf(const Grouping &grouping, const QStringList &fieldLabels);
// A lasting name for the settings and the command line: the column name for a field
// ("Manufacturer", "Text1"), purchase-year, value-year, collection.
QString keyOf(const Grouping &grouping);
// Reads a key, or a field's label (without regard to letter case; the label of the collection first,
// then the column name). Nothing for an unknown text or a field that cannot group.
std::optional<Grouping> groupingOf(const QString &text, const QStringList &fieldLabels);

// The 46 labels of a field layout, by data field number.
QStringList labelsOf(const FieldLayoutTable &layout = FieldLayout);

} // namespace StatisticsChoice
