// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontDatabaseWarmUp.h"

#include <QFontDatabase>

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : m_thread([] { QFontDatabase::families(); })
{
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    // Joining here keeps the thread from outliving the object; destroying a std::thread that is
    // still joinable would end the program.
    if (m_thread.joinable())
        m_thread.join();
}
