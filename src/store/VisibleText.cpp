// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/VisibleText.h"

#include <QTextBoundaryFinder>

namespace VisibleText {

// Counts the grapheme boundaries after the start. For example, "e" followed by a combining acute
// accent is two UTF-16 units but has one boundary, at 2, so its length is 1.
int length(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QStringView left(QStringView text, int count)
{
    // Every character takes at least one UTF-16 unit, so a text no longer than count in units
    // cannot hold more than count characters.
    if (text.size() <= count)
        return text; // never more characters than UTF-16 units
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    // After n steps, end is the unit where character n+1 begins. For "e" + combining accent + "x"
    // with count 1, end is 2 and the accented e is kept.
    for (int n = 0; n < count; ++n) {
        end = finder.toNextBoundary();
        if (end < 0)
            return text;
    }
    return text.first(end);
}

QString left(const QString &text, int count)
{
    const QStringView kept = left(QStringView(text), count);
    // When nothing was cut, the original string is given back rather than a copy.
    return kept.size() == text.size() ? text : kept.toString();
}

} // namespace VisibleText
