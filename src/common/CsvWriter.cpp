// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CsvWriter.h"

#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bytes that make a value need quotes: a comma, a double quote, CR and LF. They are ASCII,
// never part of another character's UTF-8.
constexpr std::array<bool, 256> QuoteBytes = [] {
    std::array<bool, 256> bytes{};
    for (const char c : {',', '"', '\r', '\n'})
        bytes[uchar(c)] = true;
    return bytes;
}();

} // namespace

CsvWriter::CsvWriter(QIODevice *device)
    : m_device(device)
{
}

bool CsvWriter::writeRecord(const QStringList &values)
{
    for (const QString &value : values)
        addValue(QStringView(value));
    return endRecord();
}

bool CsvWriter::writeLine(const QString &line)
{
    // As it stands: no quotes, whatever it holds.
    m_size = 0;
    m_valueStart = -1;
    appendText(line);
    std::memcpy(room(2), "\r\n", 2);
    return writeBuffer();
}

void CsvWriter::grow(qsizetype bytes)
{
    // The buffer only grows: a record's bytes are written over the last one's.
    m_record.resize(std::max(bytes, 2 * m_record.size()));
    m_data = m_record.data();
}

void CsvWriter::appendText(QStringView text)
{
    char *const start = room(m_encoder.requiredSpace(text.size()));
    char *const end = m_encoder.appendToBuffer(start, text);
    m_size = end - m_data;
}

void CsvWriter::addValue(QByteArrayView utf8)
{
    startValue();
    if (!utf8.isEmpty())
        std::memcpy(room(utf8.size()), utf8.data(), size_t(utf8.size()));
    quoteIfNeeded();
}

void CsvWriter::addValue(QStringView text)
{
    startValue();
    appendText(text);
    quoteIfNeeded();
}

void CsvWriter::startValue()
{
    if (m_valueStart >= 0)
        *room(1) = ',';
    m_valueStart = m_size;
    m_valueQuoted = false;
}

// Encloses the value just added in quotes, inner quotes doubled, when it holds a comma, a quote or
// a line end.
void CsvWriter::quoteIfNeeded()
{
    for (qsizetype i = m_valueStart; i < m_size; ++i) {
        if (QuoteBytes[uchar(m_data[i])]) {
            quoteValue();
            return;
        }
    }
}

void CsvWriter::quoteValue()
{
    // In place, from the end: each byte moves right by the quotes doubled before it, plus one.
    const qsizetype end = m_size;
    const qsizetype quotes = std::count(m_data + m_valueStart, m_data + end, '"');
    room(quotes + 2);
    char *const data = m_data;
    qsizetype to = m_size - 1;
    data[to--] = '"';
    for (qsizetype from = end - 1; from >= m_valueStart; --from) {
        data[to--] = data[from];
        if (data[from] == '"')
            data[to--] = '"';
    }
    data[to] = '"';
    m_valueQuoted = true;
}

bool CsvWriter::endRecord()
{
    // A last value of blanks alone (bytes up to the space, all ASCII) is quoted.
    if (m_valueStart >= 0 && !m_valueQuoted && m_valueStart < m_size) {
        if (std::all_of(m_data + m_valueStart, m_data + m_size, [](char c) { return uchar(c) <= uchar(' '); }))
            quoteValue();
    }
    m_valueStart = -1;
    std::memcpy(room(2), "\r\n", 2);
    return writeBuffer();
}

// Writes the record in the buffer in one piece and empties it, keeping its room for the next.
bool CsvWriter::writeBuffer()
{
    const qsizetype size = m_size;
    m_size = 0;
    if (hasError())
        return false;
    if (!m_device || !m_device->isWritable()) {
        m_error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    const qint64 written = m_device->write(m_data, size);
    if (written == size)
        return true;
    m_error = m_device->errorString();
    if (m_error.isEmpty())
        m_error = QStringLiteral("The file could not be written.");
    return false;
}

bool CsvWriter::flush()
{
    if (hasError())
        return false;
    auto *file = qobject_cast<QFileDevice *>(m_device);
    if (file && !file->flush()) {
        m_error = file->errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file could not be written.");
        return false;
    }
    return true;
}
