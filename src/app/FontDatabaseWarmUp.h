// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads the system's font list on a thread of its own while start-up goes on (the single-instance
// check, the splash window, opening the data): the main window's first text then finds the font
// database filled instead of reading every font configuration file itself. QFontDatabase may be
// used from any thread. The object waits for the thread when it goes.
class FontDatabaseWarmUp
{
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp &) = delete;
    FontDatabaseWarmUp &operator=(const FontDatabaseWarmUp &) = delete;

private:
    std::thread m_thread;
};
