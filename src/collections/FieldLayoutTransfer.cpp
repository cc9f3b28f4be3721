// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/FieldLayoutTransfer.h"

#include "collections/FieldBoxCatalogue.h"
#include "store/VisibleText.h"

// Each box is built from the layout entry with the same index. The hidden mark is the inverse of
// IsVisible, so a visible field shows unmarked.
FieldBoxStates FieldLayoutTransfer::LayoutToControls(const FieldLayoutTable &layout)
{
    FieldBoxStates boxes;
    for (size_t n = 0; n < boxes.size(); ++n)
        boxes[n] = {layout[n].Label, QPoint(layout[n].LeftPosition, layout[n].TopPosition), !layout[n].IsVisible};
    return boxes;
}

void FieldLayoutTransfer::ControlsToLayout(const FieldBoxStates &boxes, FieldLayoutTable &layout)
{
    for (size_t n = 0; n < boxes.size(); ++n) {
        const QString fixed = FieldBoxCatalogue::fixedLabel(int(n));
        FieldLayoutEntry &entry = layout[n];
        // When FieldBoxCatalogue gives a non-empty fixed label for this index, that label replaces
        // whatever the box holds. Otherwise the box text is cut with VisibleText::left to
        // MaxLabelLength. TabOrder is never written here.
        entry.Label = fixed.isEmpty() ? VisibleText::left(boxes[n].text, MaxLabelLength) : fixed;
        entry.LeftPosition = boxes[n].position.x();
        entry.TopPosition = boxes[n].position.y();
        entry.IsVisible = !boxes[n].hidden;
    }
}

int FieldLayoutTransfer::firstEmptyLabel(const FieldBoxStates &boxes)
{
    // Indexes for which FieldBoxCatalogue::isReadOnly is true are skipped, so an empty label there
    // never stops a save.
    for (size_t n = 0; n < boxes.size(); ++n)
        if (!FieldBoxCatalogue::isReadOnly(int(n)) && boxes[n].text.isEmpty())
            return int(n);
    return -1;
}
