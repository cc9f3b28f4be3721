// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemView>
#include <QComboBox>

// Drops the list down and counts the rows it shows from top to bottom; the list is closed again.
inline int visibleDropDownRows(QComboBox *box)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QRect shown = view->viewport()->rect();
    int rows = 0;
    for (int row = 0; row < box->count(); ++row) {
        const QRect entry = view->visualRect(box->model()->index(row, box->modelColumn(), box->rootModelIndex()));
        if (entry.top() >= shown.top() && entry.bottom() <= shown.bottom())
            ++rows;
    }
    box->hidePopup();
    return rows;
}
