// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// An icon of a drawing file (SVG) that is read only when it is first drawn or measured. Making
// a QIcon of an SVG file reads and parses the file at once; the main window's tool bar makes
// a dozen of them while the program starts, long before any of them is painted.
QIcon DeferredIcon(const QString &path);

// An icon that `make` gives when it is first drawn or measured. Until then the icon counts as not
// empty: `make` must give an icon with pictures.
QIcon DeferredIcon(std::function<QIcon()> make);
