// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvRecordIndex.h"

#include "exchange/CsvImportRows.h"

namespace {

// The line ends inside the values of a record: the record spans one line more than that.
qint32 lineEnds(const QStringList &values)
{
    // Each record value is scanned unit by unit, and every line end inside it is counted once.
    qint32 ends = 0;
    for (const QString &value : values) {
        const QChar *d = value.constData();
        const qsizetype n = value.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = d[i].unicode();
            // A CR directly followed by LF is not counted itself; the LF after it counts, so CR LF
            // is one line end, like a lone LF or CR: "a\r\nb\rc" gives 2.
            if (c == u'\n' || (c == u'\r' && (i + 1 >= n || d[i + 1] != u'\n')))
                ++ends;
        }
    }
    return ends;
}

} // namespace

void CsvRecordIndex::clear()
{
    m_lines.clear();
    m_firstLine = {};
    m_endedInQuote = false;
}

bool CsvRecordIndex::build(const QString &path, CsvReader &reader, QString *error)
{
    clear();
    if (!m_lines.build(path, reader.encoding(), error))
        return false;
    reader.rewind();
    QStringList values;
    qint32 line = 0;
    while (reader.readRecord(&values)) {
        m_firstLine.push_back(CsvReader::isBlankRecord(values) ? -(line + 1) : line);
        line += 1 + lineEnds(values);
    }
    m_endedInQuote = reader.endedInQuote();
    const bool failed = reader.failed();
    if (failed)
        *error = reader.errorString();
    // The reader is rewound even on failure, so it is always left at its start.
    reader.rewind();
    if (failed)
        clear();
    return !failed;
}

QStringList CsvRecordIndex::record(qsizetype index) const
{
    if (index < 0 || index >= recordCount())
        return {};
    const auto lineOf = [this](qsizetype record) {
        const qint32 first = m_firstLine[size_t(record)];
        return first < 0 ? -first - 1 : first;
    };
    const qint32 first = lineOf(index);
    // The record runs up to the line where the next record starts; the last record runs to the end
    // of the file.
    const qsizetype next = index + 1 < recordCount() ? lineOf(index + 1) : m_lines.lineCount();
    CsvReader reader;
    // The record's lines are read from the file again and parsed by a reader of their own, so the
    // caller's reader is never moved.
    reader.setText(m_lines.lines(first, next - first));
    QStringList values = reader.readRecord();
    // An empty list means no record was read from that text; it becomes the single empty value
    // that isBlankRecord() recognises.
    return values.isEmpty() ? QStringList{QString()} : values;
}

std::vector<qint32> CsvRecordIndex::rows(int skipFirst, int skipLast) const
{
    std::vector<qint32> rows;
    const qsizetype end = recordCount() - qMax(0, skipLast);
    // Negative skips count as 0. With 10 records, skipFirst 1 and skipLast 2, records 1 to 7 are
    // looked at; blank ones, stored as negative lines, are passed over.
    for (qsizetype k = qMax(0, skipFirst); k < end; ++k) {
        if (m_firstLine[size_t(k)] >= 0)
            rows.push_back(qint32(k));
    }
    return rows;
}

bool CsvRecordIndex::endsInQuote(int skipFirst, int skipLast) const
{
    return CsvImportRows::endsInQuote(m_endedInQuote, recordCount(), skipFirst, skipLast);
}
