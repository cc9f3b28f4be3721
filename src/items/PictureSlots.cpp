// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/PictureSlots.h"

#include "common/PictureFileFilter.h"

void PictureSlots::choose(int slot)
{
    // Keeping m_current within 1 to 6 keeps m_current - 1 a valid index in setCurrentPath.
    if (slot >= 1 && slot <= Count)
        m_current = slot;
}

QString PictureSlots::path(int slot) const
{
    // Slots are counted from 1 and the array from 0; an out-of-range slot gives an empty path.
    return slot >= 1 && slot <= Count ? m_paths.at(slot - 1) : QString();
}

void PictureSlots::showItem(const ItemRecord &record)
{
    for (int slot = 1; slot <= Count; ++slot)
        m_paths.at(slot - 1) = record.picture(slot);
    m_current = 1;
}

void PictureSlots::storeInto(ItemRecord &record) const
{
    for (int slot = 1; slot <= Count; ++slot)
        record.setPicture(slot, m_paths.at(slot - 1));
}

QString PictureSlots::openFilter()
{
    return PictureFileFilter();
}
