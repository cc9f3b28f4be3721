// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PasswordChange.h"

#include "app/Password.h"

PasswordChange::Outcome PasswordChange::decide(const Entries &entries)
{
    Outcome outcome;
    if (!entries.protect) {
        // Turning protection off does not ask for the current password.
        outcome.value = NoPasswordMarker();
        return outcome;
    }
    // The current password is checked only when one is in force, so setting a first password needs
    // no current one.
    if (entries.currentEnabled && !PasswordMatches(entries.current, entries.storedValue)) {
        outcome.message = QStringLiteral("You must enter your current password");
        outcome.focus = Focus::Current;
        return outcome;
    }
    // Both sides are upper-cased, as matching is, so "abc" verified as "ABC" passes.
    if (UpperCasePassword(entries.newPassword) != UpperCasePassword(entries.verify)) {
        outcome.message = QStringLiteral("You did not correctly verify your new password");
        outcome.focus = Focus::NewPassword;
        return outcome;
    }
    // This is the same transform PasswordMatches applies to typed text, so the stored value will
    // match the new password typed in any case.
    outcome.value = ScramblePassword(UpperCasePassword(entries.newPassword));
    return outcome;
}
