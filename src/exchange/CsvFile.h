#pragma once

#include <QString>

class CsvReader;

// Reads a comma-separated file whole for an import (the wizard and curiodex-cli): the one place
// that opens it, reads it and words what went wrong.
class CsvFile
{
public:
    // Reads the file at path into reader. False, with error() for the user, when path is a folder,
    // cannot be opened or read, or holds binary data; the reader is then empty.
    static bool load(const QString &path, CsvReader *reader, QString *error);
    // The same for standard input, named so in messages.
    static bool loadStandardInput(CsvReader *reader, QString *error);
};
