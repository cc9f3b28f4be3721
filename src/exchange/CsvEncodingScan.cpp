// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvEncodingScan.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <cstring>

namespace {

constexpr quint64 Ones = 0x0101010101010101ULL;
constexpr quint64 HighBits = 0x8080808080808080ULL;

// True when one of the eight bytes is zero.
constexpr bool hasZeroByte(quint64 bytes)
{
    return ((bytes - Ones) & ~bytes & HighBits) != 0;
}

// True when the eight bytes are ASCII with no NUL and no line end: they change nothing of the scan
// but that no CR comes last.
bool plainAscii(const char *bytes)
{
    quint64 v;
    std::memcpy(&v, bytes, sizeof v);
    return (v & HighBits) == 0 && !hasZeroByte(v) && !hasZeroByte(v ^ (Ones * '\n')) &&
           !hasZeroByte(v ^ (Ones * '\r'));
}

QString readError(QIODevice *device)
{
    const QString text = device->errorString();
    return text.isEmpty() || text == u"Unknown error" ? QStringLiteral("The file could not be read.") : text;
}

} // namespace

QString CsvEncodingScan::binaryDataMessage(qint64 line)
{
    return QStringLiteral("The file holds binary data (a NUL byte on line %1), not comma-separated text.").arg(line);
}

QString CsvEncodingScan::badSequencesMessage() const
{
    return m_bad.count() == 1
               ? QStringLiteral("The file is UTF-8 text but for a byte sequence that is not UTF-8, on %1.")
                     .arg(m_bad.text())
               : QStringLiteral("The file is UTF-8 text but for %1 byte sequences that are not UTF-8, on %2.")
                     .arg(m_bad.count())
                     .arg(m_bad.text());
}

void CsvEncodingScan::start()
{
    m_bad = LineNumbers();
    m_letters = 0;
    m_line = 1;
    m_afterCr = false;
    m_need = 0;
    m_bomBytes = 0;
    m_size = 0;
    m_error.clear();
}

// The UTF-8 check is that of the standard's table of well-formed sequences: no overlong forms, no
// surrogates, nothing above U+10FFFF. A bad sequence is its longest start that could have begun a
// good one (or its one byte), and the next sequence starts right after it.
bool CsvEncodingScan::feed(const char *bytes, qsizetype length)
{
    const qsizetype skip = m_size == 0 && length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    if (m_size == 0)
        m_bomBytes = int(skip);
    for (qsizetype i = skip; i < length; ++i) {
        // Most of a file is plain text: it is passed over eight bytes at a time.
        while (m_need == 0 && length - i >= 8 && plainAscii(bytes + i)) {
            m_afterCr = false;
            i += 8;
        }
        if (i >= length)
            break;
        const auto c = uchar(bytes[i]);
        if (m_need > 0) {
            if (c >= m_lowest && c <= m_highest) {
                m_lowest = 0x80;
                m_highest = 0xBF;
                if (--m_need == 0)
                    ++m_letters;
                continue;
            }
            m_bad.add(m_line);
            m_need = 0;
            m_lowest = 0x80;
            m_highest = 0xBF;
        }
        if (c < 0x80) {
            if (c == 0) {
                m_size += i;
                m_error = binaryDataMessage(m_line);
                return false;
            }
            if (c == '\n' ? !m_afterCr : c == '\r')
                ++m_line;
            m_afterCr = c == '\r';
            continue;
        }
        m_afterCr = false;
        if (c >= 0xC2 && c <= 0xDF) {
            m_need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_need = 2;
            if (c == 0xE0)
                m_lowest = 0xA0;
            else if (c == 0xED)
                m_highest = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_need = 3;
            if (c == 0xF0)
                m_lowest = 0x90;
            else if (c == 0xF4)
                m_highest = 0x8F;
        } else {
            m_bad.add(m_line);
        }
    }
    m_size += length;
    return true;
}

void CsvEncodingScan::finish()
{
    // A sequence cut off by the end of the bytes.
    if (m_need > 0)
        m_bad.add(m_line);
    m_need = 0;
}

bool CsvEncodingScan::scan(QByteArrayView bytes)
{
    start();
    if (!feed(bytes.data(), bytes.size()))
        return false;
    finish();
    return true;
}

bool CsvEncodingScan::scan(QIODevice *device, qsizetype chunkBytes)
{
    start();
    chunkBytes = qMax<qsizetype>(chunkBytes, 64); // the byte-order mark comes whole in the first
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device->read(buffer.data(), chunkBytes);
        if (got < 0) {
            m_error = readError(device);
            return false;
        }
        if (got == 0)
            break;
        if (!feed(buffer.constData(), got))
            return false;
    }
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_error = file->errorString();
        return false;
    }
    finish();
    return true;
}
