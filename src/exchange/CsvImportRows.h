// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ItemImporter.h"
#include "exchange/LineNumbers.h"

#include <QString>

class CsvReader;

// The rows an import takes from a file's records: the records left after leaving out the first
// skipFirst and the last skipLast, blank records (a blank line) passed over, numbered from 1.
// The records are read once per pass, one at a time; only the last skipLast are held back until
// it is known that they are not the last ones.
class CsvImportRows
{
public:
    CsvImportRows(CsvReader &reader, int skipFirst, int skipLast);

    // How many rows there are (blank records not counted). Reads the whole text.
    int count();
    // After count() or a forEach() that went through every row: whether the text ends inside a
    // quoted value whose record is one of the rows (a closing quote is missing, so that value took
    // in the rest of the text).
    bool endsInQuote() const { return m_endsInQuote; }
    // The same for a text of `records` records that the reader found ending inside a quoted value
    // (endedInQuote): only the last record can hold the open quote, so it counts when that record
    // is one of the rows.
    static bool endsInQuote(bool endedInQuote, qsizetype records, int skipFirst, int skipLast);
    // What to tell the user when the file of that name ends inside a quoted value.
    static QString endsInQuoteMessage(const QString &shownName);
    // After a forEach() that went through every row: why the rows of the file of that name must
    // not be imported (it could not be read to its end, it ends inside a quoted value, or a quote
    // left open merged columns), or "".
    QString readingProblem(const QString &shownName) const;
    // After a forEach() that went through every row: the lines of rows that hold a quote left
    // open which merged columns (see CsvReader::mergedLines()).
    const LineNumbers &mergedLines() const { return m_merged; }
    // Reads the rows again from the first, handing each with its number to the visitor until it
    // returns false. Fits ItemImporter::RowSource.
    void forEach(const ItemImporter::RowVisitor &visit);
    ItemImporter::RowSource source();

private:
    CsvReader *m_reader;
    int m_skipFirst;
    int m_skipLast;
    bool m_endsInQuote = false;
    LineNumbers m_merged;
};
