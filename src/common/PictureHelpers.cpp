// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PictureHelpers.h"

#include "common/JpegDecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The stand-in for a picture whose file is gone: black text on white, its top left corner at
// (7, 40), in the application's font made smaller when the text would not fit the width.
// Text needs fonts, which need a QGuiApplication; without one (the command-line tool) the
// picture stays blank.
QImage ImageNotFoundPicture()
{
    constexpr int Size = 100;
    constexpr int Left = 7;
    constexpr int Top = 40;
    QImage image(Size, Size, QImage::Format_RGB888);
    image.fill(Qt::white);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return image;

    const QString text = QStringLiteral("Image Not Found");
    QPainter painter(&image);
    QFont font = painter.font();
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * image.logicalDpiY() / 72.0);
    while (pixelSize > 6 && QFontMetrics(font, &image).horizontalAdvance(text) > Size - Left - 2) {
        font.setPixelSize(--pixelSize);
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(Left, Top + QFontMetrics(font, &image).ascent()), text);
    return image;
}

// 24-bit RGB with any transparent parts laid over white.
QImage ToOpaqueRgb(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage image(picture.size(), QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, picture);
    return image;
}

// The bytes of a picture file. Only a regular file is read: a pipe, a device or a folder is
// refused without waiting on it (it is opened without blocking and looked at before anything is
// read), and so is a file larger than a picture may be.
bool ReadPictureFile(const QString &path, QByteArray *data, QString *reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat info; // filled by fstat
    if (::fstat(fd, &info) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = QStringLiteral("it is not a file (a folder, a pipe or a device)");
        return false;
    }
    if (const qint64 limit = MaxPictureFileBytes(); limit > 0 && qint64(info.st_size) > limit) {
        *reason =
            QStringLiteral("the file is larger than %1 MB, more than a picture may take").arg(limit / (1024 * 1024));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        *reason = file.errorString();
        return false;
    }
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

QImage ReadJpeg(const QByteArray &data, QString *reason)
{
    JpegDecoder decoder;
    if (!decoder.decode(data)) {
        *reason = decoder.errorString();
        return {};
    }
    return decoder.image();
}

QImage ReadOther(const QString &path, const QByteArray &data, QString *reason)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The name's extension is tried first, then what the content says.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *reason = reader.errorString();
        return {};
    }
    return ToOpaqueRgb(picture);
}

// a * b / c rounded to the nearest integer, halves away from zero; a, b, c positive.
qint64 MulDivRounded(qint64 a, qint64 b, qint64 c)
{
    return (a * b + c / 2) / c;
}

} // namespace

bool IsJpegFileName(const QString &path)
{
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

qint64 MaxPictureFileBytes()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

PictureResult LoadPictureBitmap(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {ImageNotFoundPicture(), QString()};

    QString reason;
    QByteArray data;
    QImage image;
    if (ReadPictureFile(path, &data, &reason))
        image = IsJpegFileName(path) ? ReadJpeg(data, &reason) : ReadOther(path, data, &reason);
    if (image.isNull()) {
        if (reason.isEmpty())
            reason = QStringLiteral("Unknown error");
        return {QImage(), QStringLiteral("Cannot read picture %1: %2").arg(QDir::toNativeSeparators(path), reason)};
    }
    return {image, QString()};
}

QRect FitPictureRect(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const double boxRatio = double(box.width()) / double(box.height());
    const double pictureRatio = double(picture.width()) / double(picture.height());
    if (boxRatio > pictureRatio) {
        const int width = int(MulDivRounded(box.height(), picture.width(), picture.height()));
        return QRect((box.width() - width) / 2, 0, width, box.height());
    }
    const int height = int(MulDivRounded(box.width(), picture.height(), picture.width()));
    return QRect(0, (box.height() - height) / 2, box.width(), height);
}

QImage FitPictureToImage(const QImage &picture, QSize box, const QColor &background)
{
    if (box.isEmpty())
        return {};
    QImage image(box, QImage::Format_RGB888);
    image.fill(background);
    const QRect target = FitPictureRect(picture.size(), box);
    if (picture.isNull() || target.isEmpty())
        return image;
    const QImage scaled = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&image);
    painter.drawImage(target.topLeft(), scaled);
    return image;
}

QImage ReadProgramPng(const QString &path, QSize size)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    if (size.isValid() && reader.size() != size)
        return {};
    const QImage image = reader.read();
    return size.isValid() && image.size() != size ? QImage() : image;
}
