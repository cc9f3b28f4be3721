// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PasswordStore.h"

#include "app/Password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString ValueName = QStringLiteral("VersionInfo");

const QString Organization = QStringLiteral("Vendrolith");
const QString Application = QStringLiteral("CDX");

bool makeOwnerOnly(const QString &file)
{
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Called by write after each successful save; setMakePrivate swaps it out, and reset puts the
// owner-only default back.
std::function<bool(const QString &)> makePrivate = makeOwnerOnly;
} // namespace

QString PasswordStore::fileName()
{
    // Builds a QSettings only to ask for its path; constructing it does not create the file.
    return QSettings(Organization, Application).fileName();
}

bool PasswordStore::exists()
{
    return QFileInfo::exists(fileName());
}

QString PasswordStore::value()
{
    if (!exists())
        return {};
    return QSettings(Organization, Application).value(ValueName).toString();
}

bool PasswordStore::isProtected()
{
    // Both checks are needed: with no file there is no password, and when the file exists, only
    // the marker turns protection off.
    return exists() && value() != NoPasswordMarker();
}

bool PasswordStore::write(const QString &value, QString *error, QString *notPrivate)
{
    QSettings settings(Organization, Application);
    settings.setValue(ValueName, value);
    // sync writes to disk now, so status() reports on this write.
    settings.sync();
    const QString file = QDir::toNativeSeparators(settings.fileName());
    if (settings.status() != QSettings::NoError) {
        // error may be null, and then the message is dropped; the false return still reports the
        // failure.
        if (error)
            *error = QStringLiteral("The password could not be saved in %1. Check that the folder can be written to.")
                         .arg(file);
        return false;
    }
    // Permissions are narrowed only after a successful write, when the file surely exists. A
    // failure here still returns true, because the value is stored, and it is reported only when
    // notPrivate is given.
    if (!makePrivate(settings.fileName()) && notPrivate)
        *notPrivate = QStringLiteral("The password is set, but %1 could not be made private to you: other users of "
                                     "this computer may be able to read it.")
                          .arg(file);
    return true;
}

namespace PasswordStoreSeam {
void setMakePrivate(std::function<bool(const QString &file)> replacement)
{
    makePrivate = std::move(replacement);
}

void reset()
{
    makePrivate = makeOwnerOnly;
}
} // namespace PasswordStoreSeam
