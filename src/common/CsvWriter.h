// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>

class QIODevice;

// Writes comma-separated records to a device: UTF-8 without a byte-order mark, values joined by
// commas, every line ended by CR LF. Values are quoted as CsvField quotes them (a value holding a
// comma, a double quote, CR or LF is enclosed in double quotes, inner quotes doubled); in addition
// a last value made only of blanks is quoted, since a line ending in blanks reads as an empty last
// value.
//
// Each record is encoded into one buffer, kept from record to record, and handed to the device in
// one write; file devices buffer it. A record is given whole (writeRecord) or value by value
// (addValue, then endRecord), the second for writers that read their values as UTF-8 and need no
// list of texts. The first failed write makes this and every later call return false;
// errorString() says why. Call flush() at the end: a file device may report a full disk only when
// its buffer is written.
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice *device);

    bool writeRecord(const QStringList &values);
    // Writes the text as it stands, then CR LF (for a heading line whose labels are not quoted).
    bool writeLine(const QString &line);

    // The next value of the record being built, as UTF-8 or as text.
    void addValue(QByteArrayView utf8);
    void addValue(QStringView text);
    // Writes the record built by addValue and starts the next one.
    bool endRecord();

    // Passes buffered bytes of a file device on to the system.
    bool flush();

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    // The next `bytes` bytes of the record, to be written at the address returned.
    char *room(qsizetype bytes)
    {
        if (m_size + bytes > m_record.size())
            grow(m_size + bytes);
        char *const at = m_data + m_size;
        m_size += bytes;
        return at;
    }
    void grow(qsizetype bytes);
    void appendText(QStringView text);
    void startValue();
    void quoteIfNeeded();
    void quoteValue();
    bool writeBuffer();

    QIODevice *m_device;
    QByteArray m_record;    // the record's bytes are its first m_size
    char *m_data = nullptr; // m_record's bytes
    qsizetype m_size = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    qsizetype m_valueStart = -1; // where the last value added starts in m_record; -1 before the first
    bool m_valueQuoted = false;
    QString m_error;
};
