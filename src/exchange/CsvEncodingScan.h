#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Reads a device through once, a chunk at a time, to learn what its bytes are before they are
// read as text: binary data (a NUL byte), valid UTF-8 or not, and whether a UTF-8 byte-order mark
// leads. A file read record by record must be decoded one way from its first byte to its last,
// and only its last byte tells whether that way is UTF-8.
class CsvEncodingScan
{
public:
    // Scans from the device's current position to its end with a buffer of chunkBytes; the
    // position is left at the end. False, with errorString(), when the device cannot be read or
    // holds a NUL byte.
    bool scan(QIODevice *device, qsizetype chunkBytes);

    bool isUtf8() const { return m_utf8; }
    // The byte-order mark's length at the start (3), or 0.
    int bomBytes() const { return m_bomBytes; }
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }

    // The message for bytes holding a NUL at this position.
    static QString binaryDataMessage(qint64 position);

private:
    bool m_utf8 = true;
    int m_bomBytes = 0;
    qint64 m_size = 0;
    QString m_error;
};
