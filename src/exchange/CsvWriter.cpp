/*
 * Writes records as comma-separated lines to a device that stays the caller's. writeRecord() and
 * writeLine() both fill one reused line buffer, and writeLineBuffer() ends it with CR LF, encodes
 * it as UTF-8 and writes it with one call. The first failure is kept in m_error, and later writes
 * and flush() return false as soon as hasError() reports it.
 */
#include "exchange/CsvWriter.h"

#include "common/TextHelpers.h"

#include <QFileDevice>
#include <QIODevice>

namespace {

bool isBlank(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

} // namespace

CsvWriter::CsvWriter(QIODevice *device)
    : m_device(device)
{
}

bool CsvWriter::writeRecord(const QStringList &values)
{
    // Emptying the buffer by resizing keeps its memory, so writing many records does not allocate
    // for each line.
    m_line.resize(0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_line += u',';
        const QString &value = values.at(i);
        const QString field = CsvField(value);
        // A non-empty last value made only of spaces or control characters, which CsvField left as
        // it was, is quoted anyway, so the line never ends in bare white space; a value in any
        // other column is written as CsvField gives it.
        if (i == values.size() - 1 && !value.isEmpty() && field.size() == value.size() && isBlank(value))
            m_line += QuoteDouble(value);
        else
            m_line += field;
    }
    return writeLineBuffer();
}

bool CsvWriter::writeLine(const QString &line)
{
    m_line = line;
    return writeLineBuffer();
}

// Encodes the line in m_line and writes it, CR LF added, in one piece.
bool CsvWriter::writeLineBuffer()
{
    if (hasError())
        return false;
    if (!m_device || !m_device->isWritable()) {
        m_error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    m_line += u"\r\n";
    const QByteArray bytes = m_line.toUtf8();
    const qint64 written = m_device->write(bytes);
    // A write of fewer bytes than the line holds counts as a failure, the same as a write
    // returning -1.
    if (written == bytes.size())
        return true;
    m_error = m_device->errorString();
    // Some devices fail without giving a reason, so a fixed message keeps errorString() from being
    // empty after a failure.
    if (m_error.isEmpty())
        m_error = QStringLiteral("The file could not be written.");
    return false;
}

bool CsvWriter::flush()
{
    if (hasError())
        return false;
    // Only a file device is flushed; any other device counts as flushed at once.
    auto *file = qobject_cast<QFileDevice *>(m_device);
    if (file && !file->flush()) {
        m_error = file->errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file could not be written.");
        return false;
    }
    return true;
}
