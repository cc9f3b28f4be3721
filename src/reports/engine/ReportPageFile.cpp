// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportPageFile.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>

namespace {

// Each record in the data file: a kind, the length of what follows, then the compressed body.
enum RecordKind : quint8 { PageRecord = 1, PictureRecord = 2 };
// A record header is one kind byte followed by the compressed length as a 32-bit little-endian
// number. For example, a body that packs to 300 bytes takes 305 bytes and moves m_end by 305.
constexpr int HeaderSize = 1 + 4;
// This caps m_pictures. Once the cap is reached the whole map is cleared, not trimmed, so a
// picture last seen before the clear is written again as a new record.
constexpr int KeptPictures = 256;
// Writing and reading both set this version, so the QDataStream encodings of rectangles, colours
// and strings stay the same between append() and read().
constexpr auto StreamVersion = QDataStream::Qt_6_0;

// These are bits of each element's flag byte. Background and border are written only when their
// bit is set, so read() must test the same bits, or the stream falls out of step.
enum Flag : quint8 {
    WordWrap = 1,
    WaitsForPageCount = 2,
    HasBackground = 4,
    HasBorder = 8,
};

// Bold, italic and underline go into one byte as bits 1, 2 and 4; bold with underline gives 5.
// readStyle() unpacks the same bits, so the two functions change together.
void writeStyle(QDataStream &out, const ReportTextStyle &style)
{
    out << style.family << style.pointSize
        << quint8((style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0)) << style.color;
}

void readStyle(QDataStream &in, ReportTextStyle *style)
{
    // If the stream runs short, faces stays 0 and the style reads back with no bold, italic or
    // underline.
    quint8 faces = 0;
    in >> style->family >> style->pointSize >> faces >> style->color;
    style->bold = faces & 1;
    style->italic = faces & 2;
    style->underline = faces & 4;
}

// Hashing the pixel bytes together with width, height and format means the same bytes in another
// shape or format give another key. The key is only compared, never read back, so no stream
// version is set.
QByteArray pictureKey(const QImage &picture)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << quint64(qHashBits(picture.constBits(), size_t(picture.sizeInBytes()))) << picture.width() << picture.height()
        << int(picture.format());
    return key;
}

} // namespace

ReportPageFile::ReportPageFile() = default;

ReportPageFile::~ReportPageFile() = default;

QString ReportPageFile::fileName() const
{
    // m_data is null until open() runs, which append() calls for the first page.
    return m_data ? m_data->fileName() : QString();
}

// Only the first failure is kept, so later failures that follow from it do not replace its reason.
// It always returns false so callers can write return fail(...).
bool ReportPageFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("Cannot keep the laid-out pages in a temporary file: %1").arg(reason);
    return false;
}

bool ReportPageFile::open()
{
    // Once created, the files are never reopened. Success now depends only on whether a failure
    // was recorded, so after any open or write failure every later append() fails too.
    if (m_data)
        return m_error.isEmpty();
    // QTemporaryFile replaces the trailing XXXXXX with unique characters, so both files share the
    // pattern but get distinct names. Each file goes when its unique_ptr is destroyed.
    const QString pattern = QDir(QDir::tempPath()).filePath(QStringLiteral("curiodex-pages-XXXXXX"));
    m_data = std::make_unique<QTemporaryFile>(pattern);
    m_index = std::make_unique<QTemporaryFile>(pattern);
    if (!m_data->open())
        return fail(m_data->errorString());
    if (!m_index->open())
        return fail(m_index->errorString());
    return true;
}

namespace {

// Writes one record at the end of the file; the offset it starts at, or -1.
qint64 writeRecord(QFileDevice &file, qint64 *end, RecordKind kind, const QByteArray &body)
{
    // Level 1 is zlib's fastest setting, which favours layout speed over file size.
    const QByteArray packed = qCompress(body, 1);
    char header[HeaderSize];
    header[0] = char(kind);
    qToLittleEndian<quint32>(quint32(packed.size()), header + 1);
    // The write goes to the tracked end, not to the device's current position, because reads seek
    // elsewhere in the same file between writes.
    const qint64 at = *end;
    // On a partial write *end is left unchanged, so the next record is written over the partial
    // bytes.
    if (!file.seek(at) || file.write(header, HeaderSize) != HeaderSize || file.write(packed) != packed.size())
        return -1;
    *end = at + HeaderSize + packed.size();
    return at;
}

// Returns nullopt when the seek fails, the header is short, the kind differs from the one expected
// (for example a page offset that lands on a picture record), the body is short, or decompression
// fails.
std::optional<QByteArray> readRecord(QFileDevice &file, qint64 at, RecordKind kind)
{
    char header[HeaderSize];
    if (!file.seek(at) || file.read(header, HeaderSize) != HeaderSize || quint8(header[0]) != kind)
        return std::nullopt;
    const qint64 length = qFromLittleEndian<quint32>(header + 1);
    const QByteArray packed = file.read(length);
    if (packed.size() != length)
        return std::nullopt;
    QByteArray body = qUncompress(packed);
    // Every body written here holds at least its leading fields, so an empty result means
    // qUncompress could not unpack the data.
    if (body.isEmpty())
        return std::nullopt;
    return body;
}

} // namespace

qint64 ReportPageFile::writePicture(const QImage &picture)
{
    const QByteArray key = pictureKey(picture);
    // A picture whose key is still kept gives back its earlier offset; nothing is written and
    // m_end is unchanged.
    if (const auto known = m_pictures.constFind(key); known != m_pictures.cend())
        return *known;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        // Width, height, format and bytes per line come before the raw bits so readPicture() can
        // rebuild the same layout; the raw bytes include any padding at the end of each row.
        out << qint32(picture.width()) << qint32(picture.height()) << qint32(picture.format())
            << qint64(picture.bytesPerLine());
        out.writeRawData(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes()));
    }
    const qint64 at = writeRecord(*m_data, &m_end, PictureRecord, body);
    if (at < 0)
        return -1;
    // Clearing before the insert leaves the new picture as the only kept entry.
    if (m_pictures.size() >= KeptPictures)
        m_pictures.clear();
    m_pictures.insert(key, at);
    return at;
}

QImage ReportPageFile::readPicture(qint64 offset)
{
    const std::optional<QByteArray> body = readRecord(*m_data, offset, PictureRecord);
    if (!body)
        return {};
    QDataStream in(*body);
    in.setVersion(StreamVersion);
    qint32 width = 0, height = 0, format = 0;
    qint64 bytesPerLine = 0;
    in >> width >> height >> format >> bytesPerLine;
    QImage picture(width, height, QImage::Format(format));
    // A QImage made here picks its own stride. If that stride differs from the stored one, the raw
    // rows would land misaligned, so an empty image is returned instead.
    if (picture.isNull() || picture.bytesPerLine() != bytesPerLine)
        return {};
    if (in.readRawData(reinterpret_cast<char *>(picture.bits()), int(picture.sizeInBytes())) != picture.sizeInBytes())
        return {};
    return picture;
}

bool ReportPageFile::append(const LaidOutPage &page)
{
    // Files are opened on the first page, so a store that never receives a page never creates
    // them.
    if (!open())
        return false;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        // The element count comes first so read() can reserve space and know how many elements to
        // decode.
        out << qint32(page.number) << page.hasPageCount << quint32(page.elements.size());
        for (const PlacedElement &e : page.elements) {
            const quint8 flags = (e.wordWrap ? WordWrap : 0) | (e.hasPageCount ? WaitsForPageCount : 0) |
                                 (e.background.isValid() ? HasBackground : 0) |
                                 (e.border.sides != ReportBorder::NoSides ? HasBorder : 0);
            // The field order must match read() exactly: kind, flags, box, text, alignment, style,
            // then background, border, shape and picture, each only when present.
            out << quint8(e.kind) << flags << e.box << e.text << qint32(e.alignment);
            writeStyle(out, e.style);
            if (flags & HasBackground)
                out << e.background;
            if (flags & HasBorder)
                out << qint32(e.border.sides) << e.border.width << e.border.color;
            if (e.kind == PlacedElement::Kind::Shape)
                out << quint8(e.shape.kind) << e.shape.penColor << e.shape.penWidth << e.shape.fillColor;
            if (e.kind == PlacedElement::Kind::Picture) {
                // A null picture is stored as offset -1 and nothing else; read() then leaves the
                // element's picture empty. Picture records are written before the page's own
                // record, so they sit earlier in the data file.
                const qint64 at = e.picture.isNull() ? -1 : writePicture(e.picture);
                if (at < 0 && !e.picture.isNull())
                    return fail(m_data->errorString());
                out << at << e.pictureRect;
            }
        }
    }
    const qint64 at = writeRecord(*m_data, &m_end, PageRecord, body);
    if (at < 0)
        return fail(m_data->errorString());
    // The index file is a flat array of 8-byte little-endian offsets, with page i at byte i*8;
    // page 3 (0-based) occupies bytes 24 to 31.
    char offset[8];
    qToLittleEndian<qint64>(at, offset);
    if (!m_index->seek(qint64(m_count) * 8) || m_index->write(offset, 8) != 8)
        return fail(m_index->errorString());
    // m_count grows only after both the data record and its index slot are written, so read()
    // never trusts a slot that was not completed.
    ++m_count;
    return true;
}

std::optional<LaidOutPage> ReportPageFile::read(int index)
{
    // Once any error is recorded, no page can be read, including pages stored before the failure.
    if (index < 0 || index >= m_count || !m_error.isEmpty())
        return std::nullopt;
    char offset[8];
    if (!m_index->seek(qint64(index) * 8) || m_index->read(offset, 8) != 8) {
        fail(m_index->errorString());
        return std::nullopt;
    }
    const std::optional<QByteArray> body = readRecord(*m_data, qFromLittleEndian<qint64>(offset), PageRecord);
    if (!body) {
        fail(QStringLiteral("page %1 cannot be read back").arg(index + 1));
        return std::nullopt;
    }
    QDataStream in(*body);
    in.setVersion(StreamVersion);
    LaidOutPage page;
    qint32 number = 0;
    quint32 elements = 0;
    in >> number >> page.hasPageCount >> elements;
    page.number = number;
    page.elements.reserve(elements);
    // The loop stops at the first stream error. The status check after the loop then rejects the
    // whole page rather than returning only part of its elements.
    for (quint32 i = 0; i < elements && in.status() == QDataStream::Ok; ++i) {
        PlacedElement e;
        quint8 kind = 0, flags = 0;
        qint32 alignment = 0;
        in >> kind >> flags >> e.box >> e.text >> alignment;
        e.kind = PlacedElement::Kind(kind);
        e.alignment = Qt::Alignment(alignment);
        e.wordWrap = flags & WordWrap;
        e.hasPageCount = flags & WaitsForPageCount;
        readStyle(in, &e.style);
        if (flags & HasBackground)
            in >> e.background;
        if (flags & HasBorder) {
            qint32 sides = 0;
            in >> sides >> e.border.width >> e.border.color;
            e.border.sides = sides;
        }
        if (e.kind == PlacedElement::Kind::Shape) {
            quint8 shape = 0;
            in >> shape >> e.shape.penColor >> e.shape.penWidth >> e.shape.fillColor;
            e.shape.kind = ReportShape::Kind(shape);
        }
        if (e.kind == PlacedElement::Kind::Picture) {
            qint64 at = -1;
            in >> at >> e.pictureRect;
            // A picture record that cannot be read back leaves e.picture null; the rest of the
            // page is still returned.
            if (at >= 0)
                e.picture = readPicture(at);
        }
        page.elements.append(std::move(e));
    }
    if (in.status() != QDataStream::Ok) {
        fail(QStringLiteral("page %1 cannot be read back").arg(index + 1));
        return std::nullopt;
    }
    return page;
}
