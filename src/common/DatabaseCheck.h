// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Looks a database file over before it is trusted: SQLite's own integrity check, the schema
// (only the tables, columns and indexes the program defines; no trigger, view or table of another
// maker), then the program's rules (every collection has its 46 field setup rows, no item or list value without
// its collection or field, money held as whole cents, a schema version this program knows).
// The file is opened read-only on a connection of its own and left as it was.
class DatabaseCheck
{
public:
    // One clear sentence per problem; empty when the file is sound. A file that is not a
    // Curiodex database gives just notOurs().
    static QStringList checkFile(const QString &path);
    // Whether the problems say the file is not a Curiodex database at all.
    static bool isForeign(const QStringList &problems);

private:
    static QString notOurs(const QString &path);
};
