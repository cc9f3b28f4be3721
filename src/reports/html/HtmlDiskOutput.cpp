/*
 * Writes each page through a QSaveFile, which writes into a temporary file and replaces the target
 * only when committed: create opens it, finish commits it, and a file never committed leaves any
 * earlier one untouched.
 */
#include "reports/html/HtmlDiskOutput.h"

#include <QDir>
#include <QSaveFile>

std::unique_ptr<QIODevice> HtmlDiskOutput::create(const QString &path, QString *error)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot create %1: %2").arg(QDir::toNativeSeparators(path), file->errorString());
        return nullptr;
    }
    return file;
}

bool HtmlDiskOutput::finish(QIODevice &device, QString *error)
{
    // Completes only devices made by create; any other device gives false, with an empty file name
    // in the message.
    auto *file = qobject_cast<QSaveFile *>(&device);
    if (file && file->commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(file ? file->fileName() : QString()), device.errorString());
    return false;
}
