// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CheckStartupPassword.h"

#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/TPasswordDlg.h"

namespace {
constexpr int Attempts = 3;
}

bool CheckStartupPassword(const PasswordPrompt &prompt)
{
    // With no stored password, or with the stored marker for none, start-up goes on without a
    // prompt.
    if (!PasswordStore::exists())
        return true;
    const QString stored = PasswordStore::value();
    if (stored == NoPasswordMarker())
        return true;
    // failed counts only wrong entries: with Attempts at 3, the third wrong one ends the loop, and
    // a wrong empty entry ends it at once after being counted.
    for (int failed = 0; failed < Attempts;) {
        const QString typed = prompt();
        if (PasswordMatches(typed, stored))
            return true;
        ++failed;
        if (typed.isEmpty())
            return false;
    }
    return false;
}

bool CheckStartupPassword()
{
    return CheckStartupPassword(PasswordPrompt(&PromptPassword));
}
