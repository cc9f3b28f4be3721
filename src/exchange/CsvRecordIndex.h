// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/CsvReader.h"
#include "exchange/FileLineIndex.h"

#include <QStringList>
#include <vector>

// The lines and records of a comma-separated file, for the import window's views of a file of
// any size: one reading notes where each line starts and on which line each record starts (a
// quoted value may span lines), four bytes a record; a line or a record is read from the file
// again when it is shown. Records are as CsvReader reads them.
class CsvRecordIndex
{
public:
    // Reads the file at path through `reader`, which streams it (CsvFile::open) and is left at
    // its start. False, with the reason, when it cannot be read; the index is then empty.
    bool build(const QString &path, CsvReader &reader, QString *error);
    void clear();

    const FileLineIndex &lines() const { return m_lines; }
    qsizetype recordCount() const { return qsizetype(m_firstLine.size()); }
    // The values of a record (0-based), read again from its lines.
    QStringList record(qsizetype index) const;
    // The records an import takes as its rows when the first skipFirst and the last skipLast
    // records are left out, blank records passed over, as CsvImportRows gives them.
    std::vector<qint32> rows(int skipFirst, int skipLast) const;
    // Whether those rows end inside a quoted value (CsvImportRows::endsInQuote()).
    bool endsInQuote(int skipFirst, int skipLast) const;

private:
    FileLineIndex m_lines;
    std::vector<qint32> m_firstLine; // of each record; -(line + 1) for a blank record
    bool m_endedInQuote = false;
};
