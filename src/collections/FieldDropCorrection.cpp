// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/FieldDropCorrection.h"

// Overhangs on the right and bottom are pulled back first, then negative tops and lefts are reset,
// so a box too big for the page ends at left 0 or at TopWhenAbove; snapping comes last.
QPoint FieldDropCorrection::correct(const QPoint &dropped, const QSize &box, bool snap)
{
    int left = dropped.x();
    int top = dropped.y();
    if (left + box.width() > NotebookWidth)
        left = NotebookWidth - box.width() - 4;
    if (top + box.height() > PageHeight)
        top = PageHeight - box.height();
    if (top < 0)
        top = TopWhenAbove;
    if (left < 0)
        left = 0;
    if (snap) {
        top = snapToGrid(top);
        left = snapToGrid(left);
    }
    return {left, top};
}

int FieldDropCorrection::snapToGrid(int value)
{
    // The remainder is made non-negative even for negative values; if GridStep were 8, -3 would
    // give r 5, which is not below 4, so it snaps to 0.
    const int r = ((value % GridStep) + GridStep) % GridStep;
    return r < GridStep / 2 ? value - r : value + (GridStep - r);
}
