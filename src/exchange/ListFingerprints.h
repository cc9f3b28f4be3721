// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

// A compact index from the hashes of texts to the rows of the list table that hold them, for an
// import that learns many list values: eight bytes per row, the texts themselves stay in the
// database. A hash finds the rows whose 32-bit fingerprint it shares; the caller reads those rows to
// tell which of them, if any, holds its text, so two texts that share a fingerprint are never
// confused.
//
// The table is split in parts that grow one at a time, so that growing never holds two copies of
// the whole; it takes at most `capacity` rows.
class ListFingerprints
{
public:
    explicit ListFingerprints(qsizetype capacity);

    // Adds the row under the hash. False, with nothing added, when the table is full or the row
    // number does not fit its eight bytes (below 1 or 2^32 - 1 or more).
    bool add(quint64 hash, qint64 row);
    // Calls isIt(row) for each row added under a hash with the same fingerprint, until it returns
    // true; returns whether one did.
    template<typename IsIt>
    bool find(quint64 hash, IsIt &&isIt) const;

    // Starts fetching the memory that find() will read for the hash.
    void prefetch(quint64 hash) const
    {
        const Part &part = partOf(m_parts, hash);
        if (!part.empty())
            __builtin_prefetch(&part[start(quint32(hash), part.size())]);
    }

    qsizetype size() const { return m_size; }
    // The memory the table holds.
    qsizetype bytes() const;

private:
    struct Slot
    {
        quint32 fingerprint = 0;
        quint32 row = 0; // 0: empty
    };
    using Part = std::vector<Slot>;
    static constexpr int PartBits = 6;

    static const Part &partOf(const std::array<Part, 1 << PartBits> &parts, quint64 hash)
    {
        return parts[size_t(hash >> (64 - PartBits))];
    }
    // Where the probe for a fingerprint starts in a part of that many slots.
    static size_t start(quint32 fingerprint, size_t slots) { return size_t((quint64(fingerprint) * slots) >> 32); }
    static void place(Part &part, Slot slot);
    static void grow(Part &part);

    std::array<Part, 1 << PartBits> m_parts;
    std::array<qsizetype, 1 << PartBits> m_counts{};
    qsizetype m_size = 0;
    qsizetype m_capacity;
};

template<typename IsIt>
bool ListFingerprints::find(quint64 hash, IsIt &&isIt) const
{
    const Part &part = partOf(m_parts, hash);
    if (part.empty())
        return false;
    const quint32 fingerprint = quint32(hash);
    for (size_t i = start(fingerprint, part.size());; i = i + 1 == part.size() ? 0 : i + 1) {
        const Slot &slot = part[i];
        if (slot.row == 0)
            return false;
        if (slot.fingerprint == fingerprint && isIt(qint64(slot.row)))
            return true;
    }
}
