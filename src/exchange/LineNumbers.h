// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The lines of a file where something was found: how often it was found, and the first few lines
// by number, for a message that points the user to them.
class LineNumbers
{
public:
    static constexpr int Kept = 10;

    // Notes one more finding on the line (lines come in increasing order).
    void add(qint64 line);
    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const QList<qint64> &first() const { return m_lines; }

    // "line 4", "lines 4, 9 and 12", or with more lines than are kept "lines 1, 2, ..., 10 and
    // more"; numbers of other things ("row", "rows") read the same.
    QString text(const QString &one = QStringLiteral("line"), const QString &many = QStringLiteral("lines")) const;

private:
    QList<qint64> m_lines;
    qint64 m_count = 0;
    bool m_more = false; // lines past the kept ones
};
