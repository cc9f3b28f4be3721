// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/LineNumbers.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QIODevice;

// Reads bytes through once, a chunk at a time, to learn what they are before they are read as
// text: binary data (a NUL byte), UTF-8 or not, and whether a UTF-8 byte-order mark leads. A file
// read record by record must be decoded one way from its first byte to its last, and only its
// last byte tells whether that way is UTF-8.
//
// A file that is not all valid UTF-8 is one of two kinds: text in UTF-8 with a few byte sequences
// that are not (more whole UTF-8 letters of two to four bytes than bad sequences: it is mostly
// UTF-8, and the bad sequences are mistakes, found by their lines), or text in an 8-bit encoding
// that is not UTF-8 at all.
class CsvEncodingScan
{
public:
    // Scans from the device's current position to its end with a buffer of chunkBytes; the
    // position is left at the end. False, with errorString(), when the device cannot be read or
    // holds a NUL byte.
    bool scan(QIODevice *device, qsizetype chunkBytes);
    // The same for bytes in memory.
    bool scan(QByteArrayView bytes);

    // Every byte sequence is valid UTF-8.
    bool isUtf8() const { return m_bad.isEmpty(); }
    // UTF-8 text with a few sequences that are not (see above).
    bool isMostlyUtf8() const { return !m_bad.isEmpty() && m_letters > m_bad.count(); }
    // The bad sequences, by line.
    const LineNumbers &badSequences() const { return m_bad; }
    // "The file is UTF-8 text but for N byte sequences that are not UTF-8, on lines ...".
    QString badSequencesMessage() const;
    // The byte-order mark's length at the start (3), or 0.
    int bomBytes() const { return m_bomBytes; }
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }

    // The message for bytes holding a NUL on this line (from 1).
    static QString binaryDataMessage(qint64 line);

private:
    void start();
    // Takes the next bytes in; false at a NUL byte.
    bool feed(const char *bytes, qsizetype length);
    void finish();

    LineNumbers m_bad;
    qint64 m_letters = 0; // whole UTF-8 sequences of more than one byte
    qint64 m_line = 1;
    bool m_afterCr = false;
    int m_need = 0; // continuation bytes the sequence begun still needs
    uchar m_lowest = 0x80;
    uchar m_highest = 0xBF;
    int m_bomBytes = 0;
    qint64 m_size = 0;
    QString m_error;
};
