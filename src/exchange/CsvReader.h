// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

class CsvEncodingScan;
class QIODevice;

// Reads comma-separated text: the files CsvWriter writes (RFC 4180) and the simple lines of older
// files and other programs, which it reads exactly as the import always has.
//
// The text comes either whole (read(), setData(), setText(): a viewer that shows every line) or
// as a stream (stream(): an import, which needs one record at a time and holds no more of the
// file than a bounded buffer, however large the file). Bytes are decoded as UTF-8, with or
// without a byte-order mark, when all of them are valid UTF-8, and as Latin-1 when they are not
// UTF-8 at all. UTF-8 text with a few byte sequences that are not UTF-8 is refused, naming their
// lines (see CsvEncodingScan), unless the user has chosen the encoding. Bytes holding a NUL are
// refused as binary data.
//
// A record ends at CR LF, LF or a lone CR outside quotes, so a quoted value may span lines;
// record counts and positions are therefore in records, not in text lines. See CsvReader.cpp
// for the reading rules in full.
class CsvReader
{
public:
    enum class Encoding { Utf8, Latin1 };
    // How the bytes are decoded: Automatic as above, or as the user says. UTF-8 refuses any byte
    // sequence that is not UTF-8; Latin-1 reads every byte as a letter. Kept for every text read.
    enum class EncodingChoice { Automatic, Utf8, Latin1 };
    static constexpr qsizetype DefaultBufferBytes = 256 * 1024;

    CsvReader();
    ~CsvReader();
    CsvReader(const CsvReader &) = delete;
    CsvReader &operator=(const CsvReader &) = delete;

    void setEncodingChoice(EncodingChoice choice) { m_choice = choice; }
    EncodingChoice encodingChoice() const { return m_choice; }

    // Reads everything left on the device and decodes it. False, with errorString(), when the
    // device cannot be read or the bytes are binary data; the reader is then empty.
    bool read(QIODevice *device);
    // The same for the whole content of a file already in memory.
    bool setData(const QByteArray &bytes);
    // Text that is already decoded.
    void setText(const QString &text);

    // Reads the device's records as they are asked for, through a buffer of about bufferBytes
    // (more only while a single record is longer than that). The device must allow seeking (a
    // file, a buffer): it is read through once first, to learn its encoding and to refuse binary
    // data, and rewind() reads it again from the start. The device stays the caller's and must
    // stay open while the reader reads it. False, with errorString(), as for read().
    bool stream(QIODevice *device, qsizetype bufferBytes = DefaultBufferBytes);
    bool isStreaming() const { return m_device != nullptr; }
    // For a stream: the bytes read from the device so far, and its size.
    qint64 bytesRead() const { return m_bytesRead; }
    qint64 size() const { return m_size; }
    // Whether reading a stream has failed on the way (the device could not be read); records
    // read before stay valid, and errorString() tells why.
    bool failed() const { return m_failed; }

    QString errorString() const { return m_error; }
    // Whether the last text was refused for byte sequences that are not UTF-8.
    bool refusedBadSequences() const { return m_badSequences; }
    Encoding encoding() const { return m_encoding; }
    // The whole text (not for a stream, which holds only a part of it).
    const QString &text() const { return m_text; }

    // The next record, each value as read; an empty list at the end (a record has at least one value).
    QStringList readRecord();
    // The same into values, reusing the texts it holds: false at the end, values then empty.
    bool readRecord(QStringList *values);
    // The records not read yet.
    QList<QStringList> readAll();
    bool atEnd() const { return m_pos >= m_text.size() && !m_more; }
    // Reads again from the first record.
    void rewind();
    // True when the text ended inside a quoted value: that value took the rest of the text.
    bool endedInQuote() const { return m_endedInQuote; }
    // The line (from 1, as a text editor counts them) on which the record read last begins.
    qint64 recordLine() const { return m_recordLine; }
    // True when the record read last has a quoted value that runs over a line end and is followed
    // by more text after its closing quote: a quote left open, which took in the line end and the
    // columns up to where a later quote closed it.
    bool mergedLines() const { return m_mergedLines; }

    // How many records the whole text holds, wherever reading stands (not for a stream).
    qsizetype recordCount() const;
    // The text lines, each without its line end (CR LF, LF or CR), as a viewer shows them (not
    // for a stream).
    QStringList rawLines() const;

    // True for the record a blank line gives: one empty value.
    static bool isBlankRecord(const QStringList &record);

private:
    static constexpr qsizetype Incomplete = -1;

    void reset();
    // Takes the encoding the scan and the choice give; false, with the error, when the bytes are refused.
    bool takeEncoding(const CsvEncodingScan &scan);
    qsizetype parseRecord(qsizetype pos, QStringList *values, bool *endedInQuote, bool more,
                          bool *mergedLines = nullptr) const;
    bool fill(qsizetype least);
    void startStream();

    QString m_text; // the whole text, or for a stream what is held of it from the next record on
    QString m_error;
    Encoding m_encoding = Encoding::Utf8;
    EncodingChoice m_choice = EncodingChoice::Automatic;
    bool m_badSequences = false;
    qsizetype m_pos = 0;
    qsizetype m_lastRecordSize = 0;
    bool m_endedInQuote = false;
    bool m_mergedLines = false;
    qint64 m_recordLine = 0;
    qint64 m_nextLine = 1; // the line the next record begins on

    QIODevice *m_device = nullptr;
    QStringDecoder m_decoder;
    QByteArray m_bytes; // the chunk read last
    qsizetype m_bufferBytes = DefaultBufferBytes;
    qint64 m_origin = 0; // where the device stood when streaming began
    qint64 m_start = 0;  // where the text starts on the device, after a byte-order mark
    qint64 m_size = 0;
    qint64 m_bytesRead = 0;
    bool m_more = false; // a stream has bytes not read yet
    bool m_failed = false;
};
