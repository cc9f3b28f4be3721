// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/CsvReader.h"

#include <QFile>
#include <QString>
#include <vector>

// Where each text line of a file starts, for a window that shows a large file a screen at a time:
// one scan through a fixed buffer notes the offsets (eight bytes a line), and a line is read from
// the file when it is asked for. Lines end at CR LF, LF or a lone CR, as CsvReader::rawLines()
// cuts them; a line end at the very end starts no further line; a UTF-8 byte-order mark at the
// start is not part of the first line.
class FileLineIndex
{
public:
    // Scans the file. False, with the reason, when it cannot be opened or read; the index is then empty.
    bool build(const QString &path, CsvReader::Encoding encoding, QString *error);
    void clear();

    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    // The text of a line without its line end; "" when it cannot be read.
    QString line(qsizetype index) const;
    // The text of `count` lines from `first` on, with the line ends between them as they stand.
    QString lines(qsizetype first, qsizetype count) const;

private:
    QByteArray bytes(qsizetype first, qsizetype count) const;
    QString decode(const QByteArray &bytes) const;

    mutable QFile m_file;
    std::vector<qint64> m_starts;
    qint64 m_end = 0;
    CsvReader::Encoding m_encoding = CsvReader::Encoding::Utf8;
};
