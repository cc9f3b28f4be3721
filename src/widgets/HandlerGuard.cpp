// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/HandlerGuard.h"

#include "store/StoreError.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <exception>

namespace {
// A box runs its own event loop, in which another guarded handler may fail while this one is still
// showing.
bool showing = false;
}

void ShowFailure(const QString &text)
{
    const QString message = text.trimmed().isEmpty() ? QStringLiteral("An unexpected error occurred.") : text;
    if (showing) {
        qWarning("%s", qPrintable(message));
        return;
    }
    showing = true;
    // Override cursors stack, so every one is removed; otherwise the error box would show under a
    // wait cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    try {
        ShowMessage(MessageKind::Error, message);
    } catch (...) {
        // A failure of the box itself only goes to the log; showing is still cleared afterward.
        qWarning("%s", qPrintable(message));
    }
    showing = false;
}

void ShowCurrentFailure()
{
    try {
        // Rethrows the exception being handled so that it can be sorted by type.
        throw;
    } catch (const StoreError &e) {
        ShowFailure(e.text());
    } catch (const std::exception &e) {
        ShowFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowFailure(QString());
    }
}

bool RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        ShowCurrentFailure();
    }
    return false;
}
