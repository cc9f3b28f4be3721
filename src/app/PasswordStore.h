// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Where the start-up password lives: the value "VersionInfo" of the user's settings
// QSettings("Vendrolith", "CDX"). The settings file exists only once a value has been written,
// and it is readable by its owner alone.
class PasswordStore
{
public:
    // Whether the settings exist at all (a value was written once).
    static bool exists();
    // The stored value; empty text when it is missing.
    static QString value();
    // Whether a password is in force: the settings exist and hold something other than the marker.
    static bool isProtected();
    // Writes the value, creating the settings when needed. Gives false with a text for the user
    // when the value was not stored. When it was stored (and is in force) but the file could not
    // be made private to its owner, gives true and says so in *notPrivate.
    static bool write(const QString &value, QString *error, QString *notPrivate = nullptr);
    static QString fileName();
};

namespace PasswordStoreSeam {
// Replaces the narrowing of the settings file to its owner (true when it worked).
void setMakePrivate(std::function<bool(const QString &file)> makePrivate);
void reset();
} // namespace PasswordStoreSeam
