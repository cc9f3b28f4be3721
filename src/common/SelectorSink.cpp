// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SelectorSink.h"

namespace {
// The selector that receives the calls, not owned here; while it is null, adding and removing
// names does nothing.
SelectorSink *current = nullptr;
}

void setSelectorSink(SelectorSink *sink)
{
    current = sink;
}

SelectorSink *selectorSink()
{
    return current;
}

void AddCollectionToSelector(const QString &name)
{
    if (current)
        current->addCollection(name);
}

void RemoveCollectionFromSelector(const QString &name)
{
    if (current)
        current->removeCollection(name);
}
