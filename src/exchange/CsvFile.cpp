#include "exchange/CsvFile.h"

#include "exchange/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool readOpened(QFile &file, const QString &shown, CsvReader *reader, QString *error)
{
    if (reader->read(&file))
        return true;
    *error = QStringLiteral("Cannot read %1: %2").arg(shown, reader->errorString());
    return false;
}

} // namespace

bool CsvFile::load(const QString &path, CsvReader *reader, QString *error)
{
    reader->setText(QString());
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("Cannot read %1: it is a folder.").arg(shown);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open %1: %2").arg(shown, file.errorString());
        return false;
    }
    return readOpened(file, shown, reader, error);
}

bool CsvFile::loadStandardInput(CsvReader *reader, QString *error)
{
    reader->setText(QString());
    const QString shown = QStringLiteral("standard input");
    QFile file;
    if (!file.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString());
        return false;
    }
    return readOpened(file, shown, reader, error);
}
