// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SchemaCheck.h"

#include "store/OptionValues.h"
#include "store/Schema.h"

#include <QDir>
#include <QList>
#include <sqlite3.h>

namespace {

// One table or index the program makes.
struct Expected
{
    // Compared with the type column of sqlite_master.
    QString type; // "table" or "index"
    QString name;
    QString table;
    QString sql;
    // Every index entry is made with this set, but compare reports a missing index only when its
    // table is present.
    bool required = false; // a table that must be there; an index of a table that is there always must
    QStringList columns;   // of a table
};

// Lists every program table with its CREATE TABLE text, then each of its indexes matched to
// statement i + 1, and finally the OptionValues table, which is never required.
QList<Expected> expectedObjects(int version)
{
    // Version 0 is the same schema before the version was recorded; version 1 records it.
    Q_UNUSED(version);
    QList<Expected> expected;
    const QList<const TableDef *> core = Schema::coreTables();
    for (const TableDef *def : Schema::allTables()) {
        const QStringList statements = def->createStatements();
        // contains compares pointers; this works because the Schema accessors always return the
        // same static objects.
        Expected table{QStringLiteral("table"), def->name, def->name, statements.first(), core.contains(def), {}};
        for (const ColumnDef &column : def->columns)
            table.columns.append(column.name);
        expected.append(table);
        for (qsizetype i = 0; i < def->indexes.size(); ++i)
            expected.append(
                {QStringLiteral("index"), def->indexes.at(i).name, def->name, statements.at(i + 1), true, {}});
    }
    expected.append({QStringLiteral("table"), OptionValues::TableName, OptionValues::TableName,
                     OptionValues::tableStatement(), false, OptionValues::columns()});
    return expected;
}

// Tables and indexes SQLite makes for itself.
bool isSqlitesOwn(const QString &type, const QString &name, bool hasSql)
{
    // SQLite names the indexes it builds for UNIQUE and PRIMARY KEY constraints sqlite_autoindex_…
    // and stores no SQL for them. An index with that name that does have SQL is therefore still
    // checked.
    if (type == u"index")
        return !hasSql && name.startsWith(QLatin1String("sqlite_autoindex_"));
    // sqlite_sequence exists for AUTOINCREMENT tables, and the stat tables are made by ANALYZE.
    return type == u"table" && (name == u"sqlite_sequence" || name == u"sqlite_stat1" || name == u"sqlite_stat4");
}

bool sameSql(const QString &a, const QString &b)
{
    // simplified trims and collapses runs of white space, so "CREATE  TABLE x" matches "create
    // table x"; a difference in quoting still counts.
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

QString text(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// The rows of a statement as texts; false with error when it fails.
bool rows(sqlite3 *db, const char *sql, const QString &parameter, QList<QStringList> *found, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A null parameter means the statement takes none and nothing is bound. SQLITE_TRANSIENT has
    // SQLite copy the bytes, because the QByteArray is destroyed at the end of this block.
    if (rc == SQLITE_OK && !parameter.isNull()) {
        const QByteArray bytes = parameter.toUtf8();
        rc = sqlite3_bind_text(statement, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // The first pass runs on the SQLITE_OK from prepare or bind, and later passes run while rows
    // keep coming; success means the stepping ended with SQLITE_DONE.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                values.append(sqlite3_column_type(statement, i) == SQLITE_NULL ? QString() : text(statement, i));
            found->append(values);
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

QString described(const QString &type, const QString &name, const QString &table)
{
    // Names triggers and indexes together with their table, e.g. the trigger "Wipe" on Collection.
    if (type == u"trigger" || type == u"index")
        return QStringLiteral("the %1 \"%2\" on %3").arg(type, name, table);
    return QStringLiteral("the %1 \"%2\"").arg(type, name);
}

// Sentences for a table of the program's name whose definition is not the program's.
QStringList tableDifferences(sqlite3 *db, const Expected &expected, const QString &name)
{
    QList<QStringList> found;
    QString error;
    QStringList columns;
    // table_xinfo also lists hidden columns. If the query fails, the list stays empty and every
    // expected column is reported as lacking.
    if (rows(db, "SELECT name FROM pragma_table_xinfo(?1)", name, &found, &error))
        for (const QStringList &row : found)
            columns.append(row.value(0));
    QStringList missing, extra;
    for (const QString &column : expected.columns)
        if (!columns.contains(column, Qt::CaseInsensitive))
            missing.append(column);
    for (const QString &column : columns)
        if (!expected.columns.contains(column, Qt::CaseInsensitive))
            extra.append(column);
    QStringList sentences;
    if (!missing.isEmpty())
        sentences.append(QStringLiteral("The table %1 lacks the %2 %3.")
                             .arg(expected.name,
                                  missing.size() == 1 ? QStringLiteral("column") : QStringLiteral("columns"),
                                  missing.join(QStringLiteral(", "))));
    if (!extra.isEmpty())
        sentences.append(QStringLiteral("The table %1 has the %2 %3, which Curiodex does not define.")
                             .arg(expected.name,
                                  extra.size() == 1 ? QStringLiteral("column") : QStringLiteral("columns"),
                                  extra.join(QStringLiteral(", "))));
    // Same column names, ignoring case, but different SQL: the type, order or constraints of the
    // columns differ.
    if (sentences.isEmpty())
        sentences.append(QStringLiteral("The table %1 is not defined as Curiodex defines it (its column types, order "
                                        "or constraints differ).")
                             .arg(expected.name));
    return sentences;
}

} // namespace

// The read error comes first, then one sentence for all the foreign objects, then the altered
// sentences in the order compare found them.
QStringList SchemaDifferences::sentences() const
{
    QStringList all;
    if (!error.isEmpty())
        all.append(QStringLiteral("The schema could not be read: %1").arg(error));
    if (!foreign.isEmpty())
        all.append(SchemaCheck::foreignSentence(foreign));
    return all + altered;
}

SchemaDifferences SchemaCheck::compare(sqlite3 *db, int version)
{
    SchemaDifferences differences;
    QList<QStringList> schema;
    // On failure only error is set, and nothing else is checked.
    if (!rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid", QString(), &schema,
              &differences.error))
        return differences;
    const QList<Expected> expected = expectedObjects(version);
    QStringList presentTables;
    QStringList presentIndexes;
    for (const QStringList &row : schema) {
        const QString &type = row.at(0);
        const QString &name = row.at(1);
        const QString &table = row.at(2);
        const QString &sql = row.at(3);
        if (isSqlitesOwn(type, name, !sql.isNull()))
            continue;
        const Expected *own = nullptr;
        // Type, name and table must all match, ignoring case; an index named ItemName on
        // CollectionType is therefore foreign.
        for (const Expected &e : expected)
            if (e.type == type && e.name.compare(name, Qt::CaseInsensitive) == 0 &&
                e.table.compare(table, Qt::CaseInsensitive) == 0)
                own = &e;
        if (!own) {
            differences.foreign.append(described(type, name, table));
            continue;
        }
        (type == u"table" ? presentTables : presentIndexes).append(own->name);
        if (sameSql(sql, own->sql))
            continue;
        if (type == u"table")
            differences.altered += tableDifferences(db, *own, name);
        else
            differences.altered.append(
                QStringLiteral("The index %1 on %2 is not defined as Curiodex defines it.").arg(own->name, own->table));
    }
    for (const Expected &e : expected) {
        // A missing table outside the core five goes unreported.
        if (e.type == u"table" && e.required && !presentTables.contains(e.name)) {
            differences.altered.append(QStringLiteral("The table %1 is missing.").arg(e.name));
            differences.lacksCoreTable = true;
        }
        // Missing indexes are reported only for tables that are present; a missing core table is
        // reported once, without a list of its indexes.
        if (e.type == u"index" && presentTables.contains(e.table) && !presentIndexes.contains(e.name))
            differences.altered.append(QStringLiteral("The table %1 lacks the index %2.").arg(e.table, e.name));
    }
    return differences;
}

QString SchemaCheck::foreignSentence(const QStringList &foreign)
{
    // With foreign holding the trigger "Wipe" on Collection, this gives "The database holds an
    // object that Curiodex did not make: the trigger "Wipe" on Collection."
    return QStringLiteral("The database holds %1 that Curiodex did not make: %2.")
        .arg(foreign.size() == 1 ? QStringLiteral("an object") : QStringLiteral("objects"),
             foreign.join(QStringLiteral(", ")));
}

QString SchemaCheck::foreignWarning(const QString &databasePath, const QStringList &foreign)
{
    // The path is shown with the platform's own separators.
    return QStringLiteral("The database %1 holds %2 that Curiodex did not make: %3. Such objects run with the "
                          "program's own reading and writing and may change or remove your data; remove them, or "
                          "restore a backup that does not have them.")
        .arg(QDir::toNativeSeparators(databasePath),
             foreign.size() == 1 ? QStringLiteral("an object") : QStringLiteral("objects"),
             foreign.join(QStringLiteral(", ")));
}
