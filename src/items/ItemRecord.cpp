// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemRecord.h"

#include "store/Table.h"

using FieldCatalogue::EntryKind;

namespace {

QString pictureColumn(int slot)
{
    // Slot 3 gives "Image3".
    return QStringLiteral("Image%1").arg(slot);
}

const QString NotesColumn = QStringLiteral("Notes");
const QString CollectionColumn = QStringLiteral("Collection");

} // namespace

bool ItemRecord::sameField(const ItemRecord &other, int field) const
{
    // Only the value that matters for the field's kind is compared; the other two arrays are
    // ignored.
    switch (FieldCatalogue::entryKind(field)) {
    case EntryKind::Money:
        return money(field) == other.money(field);
    case EntryKind::CheckBox:
        return isChecked(field) == other.isChecked(field);
    default:
        return text(field) == other.text(field);
    }
}

ItemRecord ItemRecord::fromCurrentRow(const Table &items)
{
    ItemRecord record;
    // Each field fills just the array of its kind; the other two keep their defaults.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        const QString column = FieldCatalogue::column(n);
        switch (FieldCatalogue::entryKind(n)) {
        case EntryKind::Money:
            record.setMoney(n, items.fieldMoney(column));
            break;
        case EntryKind::CheckBox:
            record.setChecked(n, items.fieldBool(column));
            break;
        default:
            record.setText(n, items.fieldText(column));
        }
    }
    for (int slot = 1; slot <= PictureCount; ++slot)
        record.setPicture(slot, items.fieldText(pictureColumn(slot)));
    record.setNotes(items.fieldText(NotesColumn));
    return record;
}

void ItemRecord::writeTo(Table &items, const QString &collection) const
{
    // Collection is written unless the row is being edited and already holds the collection,
    // letter case aside. A stored "dolls" edited under "Dolls" stays "dolls"; a row being inserted
    // is not in Edit state, so it always gets the collection.
    const bool sameCollection = items.state() == Table::State::Edit &&
                                items.fieldText(CollectionColumn).compare(collection, Qt::CaseInsensitive) == 0;
    if (!sameCollection)
        items.setFieldText(CollectionColumn, collection);
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        const QString column = FieldCatalogue::column(n);
        switch (FieldCatalogue::entryKind(n)) {
        case EntryKind::Money:
            items.setFieldMoney(column, money(n));
            break;
        case EntryKind::CheckBox:
            items.setFieldBool(column, isChecked(n));
            break;
        default:
            items.setFieldText(column, text(n));
        }
    }
    for (int slot = 1; slot <= PictureCount; ++slot)
        items.setFieldText(pictureColumn(slot), picture(slot));
    items.setFieldText(NotesColumn, notes());
}

ItemRecord ItemRecord::keepUnchanged(const ItemRecord &stored, const ItemRecord &shown, const ItemRecord &edited)
{
    ItemRecord result = edited;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        // A field the user changed keeps the edited value.
        if (!edited.sameField(shown, n))
            continue;
        // All three arrays are copied from stored whatever the field's kind, so the untouched
        // field becomes exactly what was read.
        result.setText(n, stored.text(n));
        result.setMoney(n, stored.money(n));
        result.setChecked(n, stored.isChecked(n));
    }
    // Pictures and notes follow the same rule, compared as text.
    for (int slot = 1; slot <= PictureCount; ++slot)
        if (edited.picture(slot) == shown.picture(slot))
            result.setPicture(slot, stored.picture(slot));
    if (edited.notes() == shown.notes())
        result.setNotes(stored.notes());
    return result;
}
