// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DropDownRows.h"

#include <QComboBox>

void SetDropDownRows(QComboBox *box, int rows)
{
    box->setMaxVisibleItems(rows);
    // Style sheets turn a menu-style drop-down into a scrolling list. The check keeps repeated
    // calls from appending the rule again.
    const QString scrollingList = QStringLiteral("QComboBox { combobox-popup: 0; }");
    if (!box->styleSheet().contains(scrollingList))
        box->setStyleSheet(box->styleSheet() + scrollingList);
}
