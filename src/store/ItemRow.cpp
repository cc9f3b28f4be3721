// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ItemRow.h"

#include "store/FieldCatalogue.h"
#include "store/ItemInserter.h"

namespace {

// The empty item: money and yes/no fields hold 0, the others nothing.
std::array<ItemRow::Slot, ItemRow::SlotCount> emptySlots()
{
    std::array<ItemRow::Slot, ItemRow::SlotCount> slots;
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        const FieldCatalogue::EntryKind kind = FieldCatalogue::entryKind(n);
        if (kind == FieldCatalogue::EntryKind::Money || kind == FieldCatalogue::EntryKind::CheckBox)
            slots[size_t(ItemInserter::slotOfField(n))].kind = ItemRow::Kind::Number;
    }
    return slots;
}

} // namespace

ItemRow::ItemRow()
{
    clear();
}

void ItemRow::clear()
{
    static const std::array<Slot, SlotCount> empty = emptySlots();
    m_slots = empty;
    m_textsUsed = 0;
}

void ItemRow::setText(int slot, QStringView text)
{
    Slot &s = m_slots[size_t(slot)];
    if (text.isEmpty()) {
        s.kind = Kind::Null;
        return;
    }
    // At most three bytes for a UTF-16 unit. Texts are placed by offset, so the buffer may move.
    const qsizetype needed = m_textsUsed + 3 * text.size();
    if (m_texts.size() < needed)
        m_texts.resize(qMax(needed, 2 * m_texts.size()));
    char *const begin = m_texts.data() + m_textsUsed;
    char *const end = m_encoder.appendToBuffer(begin, text);
    s.kind = Kind::Text;
    s.from = m_textsUsed;
    s.bytes = end - begin;
    m_textsUsed += s.bytes;
}

void ItemRow::setNumber(int slot, qint64 value)
{
    Slot &s = m_slots[size_t(slot)];
    s.kind = Kind::Number;
    s.number = value;
}
