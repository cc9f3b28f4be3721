// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ListFingerprints.h"

#include <limits>

namespace {

// A part grows by half when four-fifths of its slots are taken, which keeps probes short; just
// after, a little over half are.
constexpr qsizetype FullNumerator = 4;
constexpr qsizetype FullDenominator = 5;
// A first part of 16 slots takes 12 values; the 13th grows it to 24 slots, then 36, 54 and so on.
constexpr size_t FirstSlots = 16;

} // namespace

ListFingerprints::ListFingerprints(qsizetype capacity)
    : m_capacity(capacity)
{
}

qsizetype ListFingerprints::bytes() const
{
    qsizetype total = 0;
    for (const Part &part : m_parts)
        total += qsizetype(part.capacity() * sizeof(Slot));
    return total;
}

void ListFingerprints::place(Part &part, Slot slot)
{
    // Linear probing from the fingerprint's start slot, wrapping to slot 0; add() grows a part
    // before it fills, so an empty slot is found.
    for (size_t i = start(slot.fingerprint, part.size());; i = i + 1 == part.size() ? 0 : i + 1) {
        if (part[i].row == 0) {
            part[i] = slot;
            return;
        }
    }
}

void ListFingerprints::grow(Part &part)
{
    const size_t slots = part.empty() ? FirstSlots : part.size() + part.size() / 2;
    Part grown(slots);
    for (const Slot &slot : part) {
        if (slot.row != 0)
            place(grown, slot);
    }
    part.swap(grown);
}

bool ListFingerprints::add(quint64 hash, qint64 row)
{
    // Row 0 marks an empty slot, and a row must fit the slot's 32 bits.
    if (m_size >= m_capacity || row < 1 || row >= qint64(std::numeric_limits<quint32>::max()))
        return false;
    // The top six bits pick one of the 64 parts and the low 32 bits are the fingerprint, so the
    // two use different bits.
    const size_t index = size_t(hash >> (64 - PartBits));
    Part &part = m_parts[index];
    qsizetype &count = m_counts[index];
    if ((count + 1) * FullDenominator > qsizetype(part.size()) * FullNumerator)
        grow(part);
    place(part, Slot{quint32(hash), quint32(row)});
    ++count;
    ++m_size;
    return true;
}
