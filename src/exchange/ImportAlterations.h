// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/LineNumbers.h"

#include <QString>
#include <QStringList>
#include <utility>

// What the import's lenient rules change of a file's values, by row: values cut to their field's
// length, money values that are no amount and are stored as 0.00, and short rows whose last fields
// keep their defaults. Shown before anything is written, so that nothing changes without a word.
class ImportAlterations
{
public:
    enum class Kind { Cut, ReadAsZero, FilledByDefault };

    void add(Kind kind, int row) { at(kind).add(row); }
    const LineNumbers &rows(Kind kind) const
    {
        return kind == Kind::Cut ? m_cut : kind == Kind::ReadAsZero ? m_zero : m_filled;
    }
    bool isEmpty() const { return m_cut.isEmpty() && m_zero.isEmpty() && m_filled.isEmpty(); }

    // One sentence a kind found, each with its count and first rows, for example "2 values were cut
    // to the length of their field (rows 4 and 9)."; empty when nothing was altered.
    QStringList summary() const;

private:
    LineNumbers &at(Kind kind) { return const_cast<LineNumbers &>(std::as_const(*this).rows(kind)); }

    LineNumbers m_cut;
    LineNumbers m_zero;
    LineNumbers m_filled;
};
