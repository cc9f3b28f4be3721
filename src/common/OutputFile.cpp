// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OutputFile.h"

#include "common/OutputGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Bytes gathered before they are passed on to the file.
constexpr qsizetype PieceSize = 256 * 1024;

} // namespace

OutputFile::OutputFile(const QString &path, const QString &databasePath)
    : m_path(path)
    , m_databasePath(databasePath)
{
}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::open(OpenMode)
{
    if (isOpen())
        return false;
    m_failed = false;
    m_error = OutputGuard(m_databasePath).refusal(m_path);
    if (!m_error.isEmpty())
        return false;
    m_existed = QFileInfo::exists(m_path);
    m_file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered: this device gathers the bytes itself, and a failed write of the file keeps the
    // system's reason, which a buffered file loses when its buffer is written.
    if (!m_file->open(WriteOnly | Unbuffered)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_path), m_file->errorString());
        m_file.reset();
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 length)
{
    if (m_failed || !m_file)
        return -1;
    m_pending.append(data, length);
    if (m_pending.size() >= PieceSize && !passOn())
        return -1;
    return length;
}

// Writes the gathered bytes to the file; a short write is followed by another for the rest, so
// a full disk ends in a failed write that says why.
bool OutputFile::passOn()
{
    qsizetype done = 0;
    while (done < m_pending.size()) {
        const qint64 written = m_file->write(m_pending.constData() + done, m_pending.size() - done);
        if (written <= 0) {
            m_failed = true;
            QString reason = m_file->errorString();
            if (written == 0 || reason.isEmpty())
                reason = QStringLiteral("the file could not be written");
            setErrorString(reason);
            m_pending.clear();
            return false;
        }
        done += written;
    }
    m_pending.resize(0); // the room stays for the next piece
    return true;
}

bool OutputFile::commit()
{
    if (!m_file) {
        m_error = QStringLiteral("Cannot write %1: the file is not open.").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    const bool written = !m_failed && passOn();
    const bool committed = written && m_file->commit();
    if (!committed)
        m_error = writeError(written ? m_file->errorString() : errorString());
    m_file.reset(); // without a commit the temporary file is removed
    QIODevice::close();
    return committed;
}

void OutputFile::cancel()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_pending.clear();
    if (isOpen())
        QIODevice::close();
}

QString OutputFile::writeError(const QString &reason) const
{
    return abandoned(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_path), reason));
}

QString OutputFile::abandoned(const QString &reason) const
{
    QString text = reason;
    if (!text.endsWith(u'.'))
        text += u'.';
    return text + (m_existed
                       ? QStringLiteral(" The file %1 has been left as it was.").arg(QDir::toNativeSeparators(m_path))
                       : QStringLiteral(" The file %1 has not been written.").arg(QDir::toNativeSeparators(m_path)));
}

bool OutputFile::writeWhole(const QString &path, const QString &databasePath,
                            const std::function<bool(QIODevice *, QString *)> &write, QString *error)
{
    OutputFile file(path, databasePath);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    QString reason;
    if (!write(&file, &reason)) {
        *error = file.writeFailed() ? file.writeError(reason) : file.abandoned(reason);
        return false;
    }
    if (!file.commit()) {
        *error = file.error();
        return false;
    }
    return true;
}
