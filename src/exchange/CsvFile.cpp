// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvFile.h"

#include "exchange/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// Opens the file at path, or says why not.
bool openFile(QFile &file, const QString &path, const QString &shown, QString *error)
{
    // A folder gets a message of its own rather than whatever opening it would report.
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("Cannot read %1: it is a folder.").arg(shown);
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open %1: %2").arg(shown, file.errorString());
        return false;
    }
    return true;
}

bool failedReading(const QString &shown, const CsvReader &reader, QString *error)
{
    *error = QStringLiteral("Cannot read %1: %2").arg(shown, reader.errorString());
    return false;
}

} // namespace

CsvFile::CsvFile() = default;
CsvFile::~CsvFile() = default;

bool CsvFile::load(const QString &path, CsvReader *reader, QString *error)
{
    // Emptied first, so a failure below leaves the reader with no text from an earlier file.
    reader->setText(QString());
    const QString shown = QDir::toNativeSeparators(path);
    QFile file;
    if (!openFile(file, path, shown, error))
        return false;
    // The local QFile closes on return, which is fine because read() takes all the bytes in at
    // once. failedReading always returns false, so this returns read()'s result.
    return reader->read(&file) || failedReading(shown, *reader, error);
}

bool CsvFile::open(const QString &path, CsvReader *reader, QString *error)
{
    reader->setText(QString());
    const QString shown = QDir::toNativeSeparators(path);
    // Made on the heap so that it can be kept in m_file. The reader streams from it after this
    // returns, so it must outlive the call.
    auto file = std::make_unique<QFile>();
    if (!openFile(*file, path, shown, error))
        return false;
    if (!reader->stream(file.get()))
        return failedReading(shown, *reader, error);
    // Kept only once stream() has succeeded. On any failure the file closes as the pointer goes
    // out of scope.
    m_file = std::move(file);
    return true;
}

bool CsvFile::openStandardInput(CsvReader *reader, QString *error)
{
    reader->setText(QString());
    const QString shown = QStringLiteral("standard input");
    auto stdinFile = std::make_unique<QFile>();
    QFile &input = *stdinFile;
    // Wraps the process's stdin stream; by default the QFile leaves that stream open when it is
    // destroyed.
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(shown, input.errorString());
        return false;
    }
    // Standard input taken from a file can be read again as it is.
    if (!input.isSequential()) {
        if (!reader->stream(&input))
            return failedReading(shown, *reader, error);
        m_file = std::move(stdinFile);
        return true;
    }
    // Piped input is sequential, and stream() refuses sequential input. It is therefore copied
    // whole into a temporary file that can be sought back to its start on each rewind.
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open()) {
        *error = QStringLiteral("Cannot read %1: no temporary file to hold it (%2).").arg(shown, copy->errorString());
        return false;
    }
    // Copied a chunk at a time, so memory stays bounded however long the input is.
    QByteArray chunk(CsvReader::DefaultBufferBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(chunk.data(), chunk.size());
        if (got < 0) {
            *error = QStringLiteral("Cannot read %1: %2").arg(shown, input.errorString());
            return false;
        }
        if (got == 0)
            break;
        // A short write, such as on a full disk, counts as a failure.
        if (copy->write(chunk.constData(), got) != got) {
            *error = QStringLiteral("Cannot read %1: its temporary copy could not be written (%2).")
                         .arg(shown, copy->errorString());
            return false;
        }
    }
    // The writes left the position at the end, and stream() scans from the current position, so
    // the copy is sought back to 0 first.
    if (!copy->seek(0) || !reader->stream(copy.get()))
        return failedReading(shown, *reader, error);
    // While this object lives, the temporary file stays open and on disk; QTemporaryFile removes
    // it when destroyed.
    m_file = std::move(copy);
    return true;
}
