// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Lengths of text as a reader sees them: a character is what shows as one (a letter with its
// accents, an emoji with its modifiers, a flag), however many UTF-16 units or code points it
// takes. Every limit on the length of a value counts this way.
namespace VisibleText {

// The number of characters the text shows.
int length(const QString &text);

// The first `count` characters of the text; the text itself when it has no more.
QString left(const QString &text, int count);
// The same as a view into the text.
QStringView left(QStringView text, int count);

} // namespace VisibleText
