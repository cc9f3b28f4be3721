// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs the program from its start to the end of its event loop and gives its exit code. A failure
// that escapes (a store error while the main window is made, before any event loop runs to catch
// it) is shown in an error box, and the exit code is then 1: the program never ends without a word.
int RunStartup(const std::function<int()> &startup);
