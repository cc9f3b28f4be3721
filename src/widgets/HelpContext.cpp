// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/HelpContext.h"

#include <QVariant>
#include <QWidget>

namespace {
// Stored as a dynamic property on the window.
constexpr const char *Property = "curiodexHelpContext";
}

void setHelpContext(QWidget *window, int context)
{
    window->setProperty(Property, context);
}

int helpContext(const QWidget *widget)
{
    // Walks up the parents. A missing property reads as 0, so 0 can only mean "no context".
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int context = w->property(Property).toInt();
        if (context != 0)
            return context;
    }
    return 0;
}
