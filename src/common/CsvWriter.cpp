// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CsvWriter.h"

#include <QFileDevice>
#include <QIODevice>
#include <QScopeGuard>

namespace {

bool needsQuotes(char c)
{
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}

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
    m_record.resize(0);
    m_valueStart = -1;
    appendText(line);
    m_record.append("\r\n", 2);
    return writeBuffer();
}

void CsvWriter::appendText(QStringView text)
{
    const qsizetype start = m_record.size();
    m_record.resize(start + m_encoder.requiredSpace(text.size()));
    char *const end = m_encoder.appendToBuffer(m_record.data() + start, text);
    m_record.resize(end - m_record.constData());
}

void CsvWriter::addValue(QByteArrayView utf8)
{
    startValue();
    m_record.append(utf8.data(), utf8.size());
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
        m_record.append(',');
    m_valueStart = m_record.size();
    m_valueQuoted = false;
}

// Encloses the value just added in quotes, inner quotes doubled, when it holds a comma, a quote or
// a line end. The bytes of these are ASCII, never part of another character's UTF-8.
void CsvWriter::quoteIfNeeded()
{
    const char *const data = m_record.constData();
    for (qsizetype i = m_valueStart; i < m_record.size(); ++i) {
        if (needsQuotes(data[i])) {
            quoteValue();
            return;
        }
    }
}

void CsvWriter::quoteValue()
{
    // In place, from the end: each byte moves right by the quotes doubled before it, plus one.
    const qsizetype end = m_record.size();
    qsizetype quotes = 0;
    for (qsizetype i = m_valueStart; i < end; ++i)
        quotes += m_record.at(i) == '"';
    m_record.resize(end + quotes + 2);
    char *const data = m_record.data();
    qsizetype to = m_record.size() - 1;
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
    if (m_valueStart >= 0 && !m_valueQuoted && m_valueStart < m_record.size()) {
        bool blank = true;
        for (qsizetype i = m_valueStart; i < m_record.size() && blank; ++i)
            blank = uchar(m_record.at(i)) <= uchar(' ');
        if (blank)
            quoteValue();
    }
    m_valueStart = -1;
    m_record.append("\r\n", 2);
    return writeBuffer();
}

// Writes the record in m_record in one piece and empties it, keeping its room for the next.
bool CsvWriter::writeBuffer()
{
    const QByteArray &bytes = m_record;
    const auto done = qScopeGuard([this] { m_record.resize(0); });
    if (hasError())
        return false;
    if (!m_device || !m_device->isWritable()) {
        m_error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    const qint64 written = m_device->write(bytes.constData(), bytes.size());
    if (written == bytes.size())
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
