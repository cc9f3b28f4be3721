// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunStartup.h"

#include "widgets/HandlerGuard.h"

// When the startup escapes with a failure, this gives false and the program ends with 1.
int RunStartup(const std::function<int()> &startup)
{
    int exitCode = 1;
    if (!RunGuarded([&] { exitCode = startup(); }))
        return 1;
    return exitCode;
}
