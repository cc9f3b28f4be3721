// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ItemImporter.h"

// Reads the rows of a source on a thread of its own while the caller handles the rows read
// before, so that reading a file and writing its rows share two processors. The rows come to the
// visitor on the calling thread, in order; the reader stays at most a few batches of rows ahead,
// so the memory this takes does not grow with the file. The source must not touch what the
// visitor touches: it runs on the other thread.
class RowReadAhead
{
public:
    static constexpr int BatchRows = 128;
    static constexpr int BatchesAhead = 2;

    // Hands every row of the source to the visitor, until it returns false or the rows end; the
    // reading has ended when this returns. An exception the source throws is thrown here.
    static void forEach(const ItemImporter::RowSource &source, const ItemImporter::RowVisitor &visit);
    // The source that reads ahead of its visitor.
    static ItemImporter::RowSource of(ItemImporter::RowSource source);
};
