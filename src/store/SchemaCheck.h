// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// What a database holds beside the tables and indexes the program defines for its schema version,
// and what it lacks of them. Anything the program did not make (a trigger, a view, a table or an
// index of its own) runs or is read with the program's statements, so a database that carries
// one is not taken back from a backup, and an open one is reported.
struct SchemaDifferences
{
    // Each named for the user: "the trigger \"Wipe\" on Collection", "the view \"Endless\"".
    QStringList foreign;
    // "The table FieldSetup lacks the column ID." and the like, one sentence each.
    QStringList altered;
    // The reason when the schema could not be read at all.
    QString error;
    // Whether one of the five core tables is missing: the file is no database of the program.
    bool lacksCoreTable = false;

    bool isEmpty() const { return foreign.isEmpty() && altered.isEmpty() && error.isEmpty(); }
    // One sentence per difference, the foreign objects in one.
    QStringList sentences() const;
};

namespace SchemaCheck {

// Compares the database's schema with the one the program defines for the version (which the
// program's upgrade brings up to date). Tables the program makes when they are missing may be
// missing; the five core tables may not. Only reads the schema.
SchemaDifferences compare(sqlite3 *db, int version);

// The sentence that names the objects the program did not make.
QString foreignSentence(const QStringList &foreign);
// The warning shown when an open database carries such objects.
QString foreignWarning(const QString &databasePath, const QStringList &foreign);

} // namespace SchemaCheck
