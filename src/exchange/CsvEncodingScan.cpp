#include "exchange/CsvEncodingScan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <cstring>

namespace {

// How many bytes at the end begin a UTF-8 sequence that the bytes do not finish: they are
// checked with the next chunk. Whether they are valid is left to that check.
qsizetype unfinishedTail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = uchar(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        if (c < 0xC0)
            return 0;
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return length > back ? back : 0;
    }
    return 0;
}

QString readError(QIODevice *device)
{
    const QString text = device->errorString();
    return text.isEmpty() || text == u"Unknown error" ? QStringLiteral("The file could not be read.") : text;
}

} // namespace

QString CsvEncodingScan::binaryDataMessage(qint64 position)
{
    return QStringLiteral("The file holds binary data (a NUL byte at position %1), not comma-separated text.")
        .arg(position);
}

bool CsvEncodingScan::scan(QIODevice *device, qsizetype chunkBytes)
{
    m_utf8 = true;
    m_bomBytes = 0;
    m_size = 0;
    m_error.clear();
    chunkBytes = qMax<qsizetype>(chunkBytes, 64); // the byte-order mark comes whole in the first
    // Room for the unfinished sequence carried over from the chunk before.
    QByteArray buffer(chunkBytes + 4, Qt::Uninitialized);
    qsizetype carried = 0;
    for (;;) {
        const qint64 got = device->read(buffer.data() + carried, chunkBytes);
        if (got < 0) {
            m_error = readError(device);
            return false;
        }
        if (got == 0)
            break;
        const char *fresh = buffer.constData() + carried;
        if (const void *nul = std::memchr(fresh, 0, size_t(got))) {
            m_error = binaryDataMessage(m_size + (static_cast<const char *>(nul) - fresh));
            return false;
        }
        qsizetype start = 0;
        if (m_size == 0 && got >= 3 && std::memcmp(fresh, "\xEF\xBB\xBF", 3) == 0)
            m_bomBytes = start = 3;
        m_size += got;
        if (!m_utf8)
            continue;
        const QByteArrayView held(buffer.constData() + start, carried + got - start);
        const qsizetype tail = unfinishedTail(held);
        m_utf8 = held.first(held.size() - tail).isValidUtf8();
        std::memmove(buffer.data(), held.data() + held.size() - tail, size_t(tail));
        carried = tail;
    }
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_error = file->errorString();
        return false;
    }
    // A sequence cut off by the end of the file.
    if (carried > 0)
        m_utf8 = false;
    return true;
}
