// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvImportRows.h"

#include "exchange/CsvReader.h"

#include <QList>

CsvImportRows::CsvImportRows(CsvReader &reader, int skipFirst, int skipLast)
    : m_reader(&reader)
    , m_skipFirst(qMax(0, skipFirst))
    , m_skipLast(qMax(0, skipLast))
{
}

int CsvImportRows::count()
{
    int rows = 0;
    forEach([&rows](int, const QStringList &) {
        ++rows;
        return true;
    });
    return rows;
}

void CsvImportRows::forEach(const ItemImporter::RowVisitor &visit)
{
    m_reader->rewind();
    // The records read but held back: any of them may be among the last skipLast. A ring of
    // skipLast + 1 lists, reused, so that records of the same shape need no new texts.
    QList<QStringList> ring(m_skipLast + 1);
    // Where each record held begins, or 0 when it merged lines; only the rows handed on count.
    QList<qint64> mergedAt(ring.size());
    m_merged = LineNumbers();
    qsizetype index = 0; // records read
    int row = 0;
    for (;; ++index) {
        QStringList &record = ring[index % ring.size()];
        if (!m_reader->readRecord(&record))
            break;
        mergedAt[index % ring.size()] = m_reader->mergedLines() ? m_reader->recordLine() : 0;
        if (index < m_skipFirst)
            continue;
        // The record skipLast places before this one is not among the last skipLast.
        const qsizetype due = index - m_skipLast;
        if (due < m_skipFirst)
            continue;
        const QStringList &values = ring.at(due % ring.size());
        if (CsvReader::isBlankRecord(values))
            continue;
        if (const qint64 line = mergedAt.at(due % ring.size()))
            m_merged.add(line);
        if (!visit(++row, values))
            return;
    }
    m_endsInQuote = endsInQuote(m_reader->endedInQuote(), index, m_skipFirst, m_skipLast);
}

bool CsvImportRows::endsInQuote(bool endedInQuote, qsizetype records, int skipFirst, int skipLast)
{
    // An open quote takes in the rest of the text, so only the last record can hold one.
    return endedInQuote && skipLast <= 0 && records > qMax(0, skipFirst);
}

ItemImporter::RowSource CsvImportRows::source()
{
    return [this](const ItemImporter::RowVisitor &visit) { forEach(visit); };
}

QString CsvImportRows::readingProblem(const QString &shownName) const
{
    if (m_reader->failed())
        return QStringLiteral("Cannot read %1: %2\n\nNothing has been imported.")
            .arg(shownName, m_reader->errorString());
    if (m_endsInQuote)
        return endsInQuoteMessage(shownName);
    if (!m_merged.isEmpty())
        return QStringLiteral("%1 has a double quote left open: a quoted value that begins on %2 runs over the end of "
                              "its line and has more text after its closing quote, so the columns up to there were "
                              "merged into one value. Nothing has been imported.")
            .arg(shownName, m_merged.text());
    return QString();
}

QString CsvImportRows::endsInQuoteMessage(const QString &shownName)
{
    return QStringLiteral("%1 ends inside a quoted value: its closing double quote is missing, so that value took in "
                          "the rest of the file. Nothing has been imported.")
        .arg(shownName);
}
