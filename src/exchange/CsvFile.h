// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class CsvReader;
class QFile;

// Opens a comma-separated file for an import (the wizard and curiodex-cli): the one place that
// opens it, reads it and words what went wrong.
class CsvFile
{
public:
    CsvFile();
    ~CsvFile();

    // Reads the file at path into reader whole, for a window that shows all its lines. False,
    // with error() for the user, when path is a folder, cannot be opened or read, or holds binary
    // data; the reader is then empty.
    static bool load(const QString &path, CsvReader *reader, QString *error);

    // Opens the file at path for reader to read record by record (CsvReader::stream), however
    // large it is. The file stays open while this object lives. False, with the error, as load().
    bool open(const QString &path, CsvReader *reader, QString *error);
    // The same for standard input, named so in messages. It can be read only once, so it is
    // copied into a temporary file on the way.
    bool openStandardInput(CsvReader *reader, QString *error);

private:
    std::unique_ptr<QFile> m_file;
};
