// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TDataModule1;

// At start-up, after the database is opened: a warning that names what the database holds that
// the program did not make (a trigger, a view, a table or an index of its own), since it runs
// with the program's statements. Nothing is shown for a database of the program's own objects.
// Gives whether a warning was shown.
bool WarnOfForeignObjects(const TDataModule1 &dm);
