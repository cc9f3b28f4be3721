// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

// Copies one whole database into another through SQLite's online backup API: the copy is one
// consistent state of the source, even while another process writes to it, and the destination
// is replaced in one transaction (untouched when the copy fails).
class SqliteCopy
{
public:
    // Pages copied so far and the pages of the whole copy.
    using Progress = std::function<void(int done, int total)>;

    // Empty when the copy worked; otherwise the database's reason. Without progress the pages go
    // in one step, read in one transaction of the source. With progress they go in pieces, and the
    // copy starts again when another connection changes the source between two (so use it for a
    // source no other program writes); the destination is replaced in one transaction either way.
    static QString copy(sqlite3 *source, sqlite3 *destination, const Progress &progress = {});
    // Opens a file on a connection of its own; null, with the reason in error, on failure.
    static sqlite3 *open(const QString &path, bool readOnly, QString *error);
    static void close(sqlite3 *db);
    // The size of the pages of the connection's main database.
    static int pageSize(sqlite3 *db);
    // Writes a compacted copy of the source, with pages of pageSize bytes, to path, which must not
    // exist yet. Empty when it worked; otherwise the database's reason.
    static QString rewrite(sqlite3 *source, const QString &path, int pageSize);
};
