#pragma once

#include <QString>

struct sqlite3;

// Copies one whole database into another through SQLite's online backup API: the copy is one
// consistent state of the source, even while another process writes to it, and the destination
// is replaced in one transaction (untouched when the copy fails).
class SqliteCopy
{
public:
    // Empty when the copy worked; otherwise the database's reason.
    static QString copy(sqlite3 *source, sqlite3 *destination);
    // Opens a file on a connection of its own; null, with the reason in error, on failure.
    static sqlite3 *open(const QString &path, bool readOnly, QString *error);
    static void close(sqlite3 *db);
};
