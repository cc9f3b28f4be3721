// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Hints.h"

QString ShortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    // "a|b" gives "a". "|b" gives an empty short part.
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    // "a|b" gives "b".
    return bar < 0 ? hint : hint.mid(bar + 1);
}
