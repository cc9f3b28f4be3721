// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LineNumbers.h"

#include <QStringList>

void LineNumbers::add(qint64 line)
{
    ++m_count;
    // Every finding is counted, but lines come in increasing order, so a repeat can only be the
    // last kept line, and it is kept once.
    if (!m_lines.isEmpty() && m_lines.back() == line)
        return;
    if (m_lines.size() < Kept)
        m_lines.append(line);
    else
        m_more = true;
}

QString LineNumbers::text(const QString &one, const QString &many) const
{
    if (m_lines.size() == 1)
        return one + u' ' + QString::number(m_lines.front());
    QStringList numbers;
    for (qint64 line : m_lines)
        numbers.append(QString::number(line));
    if (m_more)
        return QStringLiteral("%1 %2 and more").arg(many, numbers.join(QStringLiteral(", ")));
    const QString last = numbers.takeLast();
    return QStringLiteral("%1 %2 and %3").arg(many, numbers.join(QStringLiteral(", ")), last);
}
