// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainMenuForm;

// Makes the main window's commands, its menu bar and its tool bar.
class MainMenuBuilder
{
public:
    static void build(TMainMenuForm &form);
};
