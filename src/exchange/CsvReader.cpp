// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvReader.h"

#include "exchange/CsvEncodingScan.h"

#include <QFileDevice>
#include <QIODevice>
#include <QStringDecoder>

// Reading rules. They read RFC 4180 text, and every line of the simple form older files hold
// (values separated by commas, each either bare text without a comma, or text without a double
// quote enclosed in double quotes) gives the values the import's old line rule gave:
//
// - A record ends at CR LF, LF or a lone CR outside quotes. A line end at the very end of the
//   text starts no further record; an empty text holds no records. A comma at the end of a
//   record gives an empty last value.
// - A value whose very first character is a double quote is quoted: it runs to the next quote
//   that is not doubled; "" inside stands for one quote; commas, CR and LF inside belong to it.
// - A double quote anywhere else is an ordinary character: 5" tall and  "a" (a blank first) keep
//   their quotes, as they always have.
// - Blanks around values are kept, except that a bare last value made only of blanks and control
//   characters reads as empty: the old rule gave an empty value for a blank rest of a line.
//
// Where the old rule and RFC 4180 disagree, properly quoted text is read the RFC way: "a""b"
// is a"b (the old rule ended the value at the second quote and mangled the rest), and a quoted
// value may hold line ends. For text that is neither:
// - After a closing quote, blanks up to the next comma or the record end are dropped and any
//   other text is kept as it stands, so "Big" Mug reads as Big Mug. The old rule dropped the
//   one character after the closing quote as if it were the comma, which shifted later values.
// - A quote that is never closed makes the rest of the text its value (without the text's last
//   line end) and endedInQuote() tells; for a last line that is what the old rule gave. The
//   caller decides whether to warn: reading never fails for it.
// - A lone CR ends a record too; the old rule split lines at CR LF and LF only.
//
// Each record is found in one pass over the decoded text by index; values are cut out of it,
// with appends only where doubled quotes split a quoted value, so time grows linearly with the
// text whatever it holds. A stream holds the text from the next record on; when a record may
// go on past what is held, more is read (at least as much again as is held, so that a record
// longer than the buffer is parsed a bounded number of times) and the record is read again.

namespace {

// How many line ends the text holds: LF, CR LF and a lone CR each end one line. The searches go
// through the text many units at a time; a record without a CR costs one pass for each kind.
qint64 lineEnds(QStringView text)
{
    qint64 count = 0;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        ++count;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1)) {
        if (i + 1 >= text.size() || text[i + 1] != u'\n')
            ++count;
    }
    return count;
}

bool isBlank(const QChar *begin, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (begin[i].unicode() > u' ')
            return false;
    }
    return true;
}

// The first comma, CR or LF at or after pos, or n.
qsizetype valueEnd(const QChar *d, qsizetype pos, qsizetype n)
{
    while (pos < n) {
        const char16_t c = d[pos].unicode();
        if (c == u',' || c == u'\r' || c == u'\n')
            break;
        ++pos;
    }
    return pos;
}

} // namespace

CsvReader::CsvReader() = default;
CsvReader::~CsvReader() = default;

bool CsvReader::read(QIODevice *device)
{
    if (!device || !device->isReadable()) {
        setText(QString());
        m_error = QStringLiteral("The file is not open for reading.");
        return false;
    }
    const QByteArray bytes = device->readAll();
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        setText(QString());
        m_error = file->errorString();
        return false;
    }
    return setData(bytes);
}

bool CsvReader::setData(const QByteArray &bytes)
{
    CsvEncodingScan scan;
    if (!scan.scan(bytes) || !takeEncoding(scan)) {
        const QString error = scan.errorString().isEmpty() ? m_error : scan.errorString();
        const bool badSequences = m_badSequences;
        setText(QString());
        m_error = error;
        m_badSequences = badSequences;
        return false;
    }
    const Encoding encoding = m_encoding;
    const QByteArrayView body = QByteArrayView(bytes).sliced(scan.bomBytes());
    setText(encoding == Encoding::Utf8 ? QString::fromUtf8(body) : QString::fromLatin1(body));
    m_encoding = encoding;
    return true;
}

bool CsvReader::takeEncoding(const CsvEncodingScan &scan)
{
    m_badSequences = false;
    if (m_choice == EncodingChoice::Latin1) {
        m_encoding = Encoding::Latin1;
    } else if (scan.isUtf8()) {
        m_encoding = Encoding::Utf8;
    } else if (m_choice == EncodingChoice::Utf8 || scan.isMostlyUtf8()) {
        m_badSequences = true;
        m_error = scan.badSequencesMessage();
        return false;
    } else {
        m_encoding = Encoding::Latin1;
    }
    return true;
}

void CsvReader::reset()
{
    m_device = nullptr;
    m_bytes = QByteArray();
    m_size = m_bytesRead = m_start = m_origin = 0;
    m_more = m_failed = m_badSequences = false;
    m_error.clear();
    m_encoding = Encoding::Utf8;
}

void CsvReader::setText(const QString &text)
{
    reset();
    m_text = text;
    rewind();
}

bool CsvReader::stream(QIODevice *device, qsizetype bufferBytes)
{
    setText(QString());
    if (!device || !device->isReadable() || device->isSequential()) {
        m_error = QStringLiteral("The file is not open for reading.");
        return false;
    }
    m_bufferBytes = qMax<qsizetype>(bufferBytes, 1);
    CsvEncodingScan scan;
    const qint64 start = device->pos();
    if (!scan.scan(device, m_bufferBytes)) {
        m_error = scan.errorString();
        return false;
    }
    if (!takeEncoding(scan))
        return false;
    m_device = device;
    m_origin = start;
    m_start = start + scan.bomBytes();
    m_size = scan.size();
    rewind();
    return true;
}

void CsvReader::startStream()
{
    m_text.resize(0);
    m_bytesRead = m_start - m_origin;
    m_failed = !m_device->seek(m_start);
    m_more = !m_failed && m_bytesRead < m_size;
    if (m_failed)
        m_error = m_device->errorString();
    // A byte-order mark after the first is text, as it is when the whole text is decoded.
    m_decoder = QStringDecoder(m_encoding == Encoding::Utf8 ? QStringDecoder::Utf8 : QStringDecoder::Latin1,
                               QStringDecoder::Flag::ConvertInitialBom);
}

// Reads the next chunk behind what is held of the text, dropping what has been read: at least
// `least` bytes when the device has that many. False at the end of the device.
bool CsvReader::fill(qsizetype least)
{
    if (!m_more)
        return false;
    m_text.remove(0, m_pos);
    m_pos = 0;
    const qsizetype want = qMax(m_bufferBytes, least);
    if (m_bytes.size() < want)
        m_bytes.resize(want);
    const qint64 got = m_device->read(m_bytes.data(), want);
    if (got <= 0 || m_device->atEnd())
        m_more = false;
    if (got < 0) {
        m_failed = true;
        m_error = m_device->errorString();
        return false;
    }
    m_bytesRead += got;
    // Never more UTF-16 units than bytes, but for a sequence begun in the chunk before.
    const qsizetype held = m_text.size();
    m_text.resize(held + got + 4);
    QChar *end = m_decoder.appendToBuffer(m_text.data() + held, QByteArrayView(m_bytes.constData(), got));
    m_text.resize(end - m_text.constData());
    return got > 0 || m_text.size() > held;
}

QStringList CsvReader::readRecord()
{
    QStringList values;
    values.reserve(m_lastRecordSize);
    readRecord(&values);
    return values;
}

bool CsvReader::readRecord(QStringList *values)
{
    for (;;) {
        while (m_pos >= m_text.size()) {
            if (!fill(0)) {
                values->clear();
                return false;
            }
        }
        bool merged = false;
        const qsizetype next = parseRecord(m_pos, values, &m_endedInQuote, m_more, &merged);
        if (next != Incomplete) {
            m_mergedLines = merged;
            m_recordLine = m_nextLine;
            m_nextLine += lineEnds(QStringView(m_text).sliced(m_pos, next - m_pos));
            m_pos = next;
            m_lastRecordSize = values->size();
            return true;
        }
        // The record may go on past what is held: read as much again and read it anew.
        fill(m_text.size() - m_pos);
    }
}

QList<QStringList> CsvReader::readAll()
{
    QList<QStringList> records;
    QStringList record;
    while (readRecord(&record))
        records.append(record);
    return records;
}

void CsvReader::rewind()
{
    m_pos = 0;
    m_endedInQuote = m_mergedLines = false;
    m_recordLine = 0;
    m_nextLine = 1;
    if (m_device)
        startStream();
}

qsizetype CsvReader::recordCount() const
{
    qsizetype count = 0;
    bool endedInQuote = false;
    for (qsizetype pos = 0; pos < m_text.size(); ++count)
        pos = parseRecord(pos, nullptr, &endedInQuote, false);
    return count;
}

QStringList CsvReader::rawLines() const
{
    QStringList lines;
    const QChar *d = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(m_text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(m_text.mid(start));
    return lines;
}

bool CsvReader::isBlankRecord(const QStringList &record)
{
    return record.size() == 1 && record.front().isEmpty();
}

// Reads the record that starts at pos into values (when given; the texts it holds are reused)
// and returns where the next one starts. pos is before the end of the text. With more text to
// come, a record that reaches the end of what is held may go on: Incomplete, and values are
// left half filled.
qsizetype CsvReader::parseRecord(qsizetype pos, QStringList *values, bool *endedInQuote, bool more,
                                 bool *mergedLines) const
{
    const QChar *d = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype count = 0; // values read
    // The text of the next value, emptied for it.
    auto next = [&]() -> QString & {
        if (count == values->size())
            values->append(QString());
        QString &value = (*values)[count++];
        value.resize(0);
        return value;
    };
    for (;;) {
        if (pos >= n && more)
            return Incomplete;
        if (pos < n && d[pos] == u'"') {
            const qsizetype opened = pos;
            QString *value = values ? &next() : nullptr;
            qsizetype segment = ++pos;
            for (;;) {
                const qsizetype quote = m_text.indexOf(u'"', pos);
                if (quote < 0) {
                    if (more)
                        return Incomplete;
                    qsizetype end = n;
                    if (end > segment && d[end - 1] == u'\n')
                        --end;
                    if (end > segment && d[end - 1] == u'\r')
                        --end;
                    if (value) {
                        value->append(QStringView(d + segment, end - segment));
                        values->resize(count);
                    }
                    *endedInQuote = true;
                    return n;
                }
                if (quote + 1 >= n && more)
                    return Incomplete;
                const bool doubled = quote + 1 < n && d[quote + 1] == u'"';
                if (value)
                    value->append(QStringView(d + segment, quote + (doubled ? 1 : 0) - segment));
                pos = quote + (doubled ? 2 : 1);
                segment = pos;
                if (!doubled)
                    break;
            }
            const qsizetype end = valueEnd(d, pos, n);
            if (end >= n && more)
                return Incomplete;
            if (!isBlank(d + pos, end - pos)) {
                if (value)
                    value->append(QStringView(d + pos, end - pos));
                if (mergedLines && lineEnds(QStringView(d + opened, pos - opened)) > 0)
                    *mergedLines = true;
            }
            pos = end;
        } else {
            const qsizetype end = valueEnd(d, pos, n);
            if (end >= n && more)
                return Incomplete;
            const bool lastValue = end == n || d[end] != u',';
            if (values) {
                QString &value = next();
                if (!(lastValue && isBlank(d + pos, end - pos)))
                    value.append(QStringView(d + pos, end - pos));
            }
            pos = end;
        }
        if (pos >= n) {
            if (values)
                values->resize(count);
            return n;
        }
        const QChar separator = d[pos++];
        if (separator == u',')
            continue;
        if (separator == u'\r' && pos >= n && more)
            return Incomplete;
        if (separator == u'\r' && pos < n && d[pos] == u'\n')
            ++pos;
        if (values)
            values->resize(count);
        return pos;
    }
}
