// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>
#include <array>

// The values of one new item by ItemInserter slot, with its texts in UTF-8, ready to be bound.
// Slots not set hold the empty item: no text, 0 for money and yes/no fields. The buffers stay from
// item to item, so that filling one again allocates nothing once they have grown.
class ItemRow
{
public:
    enum class Kind { Null, Text, Number };
    struct Slot
    {
        Kind kind = Kind::Null;
        qint64 number = 0;  // a Number
        qsizetype from = 0; // a Text: its place in texts()
        qsizetype bytes = 0;
    };
    static constexpr int SlotCount = 48;

    ItemRow();

    // A text; the empty text stores nothing (as a cleared field does). The text is copied.
    void setText(int slot, QStringView text);
    // A whole number: money in ten-thousandths, yes/no as 0 or 1.
    void setNumber(int slot, qint64 value);
    // Back to the empty item.
    void clear();

    const Slot &slot(int slot) const { return m_slots[size_t(slot)]; }
    const char *texts() const { return m_texts.constData(); }

private:
    std::array<Slot, SlotCount> m_slots;
    QByteArray m_texts;
    qsizetype m_textsUsed = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
