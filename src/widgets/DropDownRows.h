// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;

// Gives a fixed-choice list the number of rows it shows when dropped down. Some styles drop a
// list down as a menu of every entry, over the whole screen, and ignore the row count; the
// list is then shown as a scrolling list of that many rows in every style.
void SetDropDownRows(QComboBox *box, int rows);
