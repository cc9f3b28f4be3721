// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeptPictures.h"

#include "app/ProgramValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>
#include <cstring>

namespace {

// A kept file: this mark, the width and height as 32-bit little-endian numbers, then the rows of
// premultiplied ARGB pixels as the image holds them in memory.
constexpr char Mark[16] = {'C', 'u', 'r', 'i', 'o', 'd', 'e', 'x', ' ', 'p', 'i', 'x', 'e', 'l', 's', '1'};
constexpr qsizetype HeaderBytes = sizeof Mark + 8;
constexpr int LargestSide = 4096;
const QString Suffix = QStringLiteral(".pixels");

// The build, as a part of a file name: the version and when the program file was written, which
// changes with every build and every installation of one.
QString buildName()
{
    static const QString build = [] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        QString name = VersionText() + u'-' + QString::number(program.lastModified().toMSecsSinceEpoch(), 36) + u'-' +
                       QString::number(program.size(), 36);
        for (QChar &c : name) {
            if (!c.isLetterOrNumber() && c != u'.')
                c = u'-';
        }
        return name;
    }();
    return build;
}

} // namespace

namespace KeptPictures {

QString path(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(name + u'-' + buildName() + Suffix);
}

QImage read(const QString &path, QSize pixels)
{
    if (path.isEmpty() || pixels.isEmpty() || pixels.width() > LargestSide || pixels.height() > LargestSide)
        return {};
    QFile file(path);
    const qint64 expected = HeaderBytes + qint64(pixels.width()) * pixels.height() * 4;
    if (!file.open(QIODevice::ReadOnly) || file.size() != expected)
        return {};
    char header[HeaderBytes];
    if (file.read(header, HeaderBytes) != HeaderBytes || std::memcmp(header, Mark, sizeof Mark) != 0 ||
        qFromLittleEndian<quint32>(header + sizeof Mark) != quint32(pixels.width()) ||
        qFromLittleEndian<quint32>(header + sizeof Mark + 4) != quint32(pixels.height()))
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Rows of ARGB pixels need no padding: the image's rows follow each other as the file's do.
    const qsizetype bytes = qsizetype(pixels.width()) * 4 * pixels.height();
    if (image.bytesPerLine() != qsizetype(pixels.width()) * 4 ||
        file.read(reinterpret_cast<char *>(image.bits()), bytes) != bytes)
        return {};
    return image;
}

void keep(const QString &path, const QImage &image)
{
    if (path.isEmpty() || image.isNull() || image.width() > LargestSide || image.height() > LargestSide)
        return;
    const QFileInfo info(path);
    QDir folder = info.dir();
    if (!folder.mkpath(QStringLiteral(".")))
        return;
    // The same picture kept by other builds goes.
    const QString name = info.fileName().left(info.fileName().size() - buildName().size() - Suffix.size());
    for (const QString &other : folder.entryList({name + u'*' + Suffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (other != info.fileName())
            folder.remove(other);
    }
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    char header[HeaderBytes];
    std::memcpy(header, Mark, sizeof Mark);
    qToLittleEndian<quint32>(quint32(pixels.width()), header + sizeof Mark);
    qToLittleEndian<quint32>(quint32(pixels.height()), header + sizeof Mark + 4);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header, HeaderBytes) != HeaderBytes)
        return;
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        if (file.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes) != rowBytes)
            return;
    }
    file.commit();
}

QImage get(const QString &name, QSize pixels, const std::function<QImage()> &make)
{
    const QString kept = path(name);
    QImage image = read(kept, pixels);
    if (!image.isNull())
        return image;
    image = make();
    if (image.size() == pixels)
        keep(kept, image);
    return image;
}

} // namespace KeptPictures
