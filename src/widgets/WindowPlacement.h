// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Puts the window in the middle of the screen it is on (or the primary screen).
void CenterOnScreen(QWidget *window);
// Centres the window on its screen when it is first shown; later shows leave it where it is.
void CenterOnFirstShow(QWidget *window);

// Places the window where it was when it was last hidden, as kept under `name` in the program's
// window settings file, or at `first` (position and size) when nothing is kept or the kept place is
// on no screen now. Keeps its place each time it is hidden.
void RememberPlacement(QWidget *window, const QString &name, const QRect &first);
// `first` moved down below the tool bars of the owner's window where it would cover them.
QRect BelowToolBars(const QWidget *owner, const QRect &first);
// The window settings file: "Curiodex.ini" in the user's config folder, beside the program's other
// settings.
QString PlacementSettingsFile();
