// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FileLineIndex.h"

namespace {

// The buffer is reused for every read, so the scan's memory does not grow with the file.
constexpr qsizetype ScanBytes = 256 * 1024;

} // namespace

void FileLineIndex::clear()
{
    m_file.close();
    m_starts = {};
    m_end = 0;
}

bool FileLineIndex::build(const QString &path, CsvReader::Encoding encoding, QString *error)
{
    // Starting from a cleared index closes any earlier file, and a failed open leaves the index
    // empty.
    clear();
    m_encoding = encoding;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *error = m_file.errorString();
        return false;
    }
    QByteArray chunk(ScanBytes, Qt::Uninitialized);
    qint64 at = 0;        // the offset of chunk[0]
    qint64 lineStart = 0; // where the line being scanned starts
    bool afterCr = false; // the last byte scanned was a CR
    bool first = true;
    for (;;) {
        const qint64 got = m_file.read(chunk.data(), chunk.size());
        if (got < 0) {
            *error = m_file.errorString();
            clear();
            return false;
        }
        if (got == 0)
            break;
        qsizetype i = 0;
        if (first) {
            first = false;
            // The byte-order mark is looked for only in the first chunk. The got >= 3 test keeps
            // the check within bytes actually read, since the rest of the buffer is uninitialised.
            if (got >= 3 && chunk.startsWith("\xEF\xBB\xBF"))
                lineStart = i = 3;
        }
        for (; i < got; ++i) {
            const char c = chunk.at(i);
            // afterCr is carried across chunks, so a CR LF split between two reads still ends one
            // line. For "a\r\nb", the CR at 1 records start 0, the LF at 2 moves the start to 3,
            // and "b" is added after the loop.
            if (c == '\n' && afterCr) { // the second byte of CR LF
                afterCr = false;
                lineStart = at + i + 1;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                m_starts.push_back(lineStart);
                lineStart = at + i + 1;
            }
        }
        at += got;
    }
    // Text after the last line end is a last line; when the file ends with a line end, lineStart
    // equals at and no empty line is added.
    if (lineStart < at)
        m_starts.push_back(lineStart);
    m_end = at;
    return true;
}

QByteArray FileLineIndex::bytes(qsizetype first, qsizetype count) const
{
    if (first < 0 || count <= 0 || first >= lineCount())
        return {};
    const qsizetype last = std::min(first + count, lineCount()); // the line after those asked for
    const qint64 from = m_starts[size_t(first)];
    const qint64 to = last < lineCount() ? m_starts[size_t(last)] : m_end;
    if (!m_file.seek(from))
        return {};
    // The read runs up to the start of the line after those asked for, so it includes the last
    // line's end. That end is chopped below, LF first and then CR, which removes CR LF, LF or a
    // lone CR.
    QByteArray read = m_file.read(to - from);
    // The line end of the last line asked for is not part of the text.
    if (read.endsWith('\n'))
        read.chop(1);
    if (read.endsWith('\r'))
        read.chop(1);
    return read;
}

QString FileLineIndex::decode(const QByteArray &bytes) const
{
    // Any encoding other than UTF-8 is read as Latin-1.
    return m_encoding == CsvReader::Encoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString FileLineIndex::line(qsizetype index) const
{
    return decode(bytes(index, 1));
}

QString FileLineIndex::lines(qsizetype first, qsizetype count) const
{
    return decode(bytes(first, count));
}
