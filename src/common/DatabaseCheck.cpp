// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseCheck.h"

#include "store/FieldCatalogue.h"
#include "store/Schema.h"
#include "store/SchemaCheck.h"
#include "store/SqliteStatement.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

// notOurs appends this mark and a full stop, and isForeign looks for that same ending, so the two
// must keep the same text.
const QString ForeignMark = QStringLiteral(" is not a Curiodex database");

// The rows of a statement, each as its values; false when the statement fails.
bool rows(const QSqlDatabase &db, const QString &sql, QList<QVariantList> *result, QString *error)
{
    QSqlQuery q(db);
    // The rows are read once, in order, so the query need not keep the rows it has passed.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = q.lastError().databaseText();
        return false;
    }
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i));
        result->append(values);
    }
    return true;
}

// The program's rules, checked in turn. A statement that fails stops the checks: the problems
// found so far are returned and the failure is left in error.
QStringList consistency(const QSqlDatabase &db, QString *error)
{
    QStringList problems;
    QList<QVariantList> found;
    if (!rows(db, QStringLiteral("PRAGMA user_version"), &found, error))
        return problems;
    // An empty result gives an invalid value, which reads as version 0.
    const int version = found.value(0).value(0).toInt();
    // Version 0 is the schema before its version was recorded; opening brings it up to date.
    if (version < 0 || version > TDataModule1::SchemaVersion)
        problems.append(
            QStringLiteral("The schema version %1 is not one this version of Curiodex knows.").arg(version));

    found.clear();
    // Only distinct field numbers from 0 to FieldCount - 1 are counted, so duplicates and numbers
    // out of range add nothing. Rows for fields 0 to 44, with field 44 twice, count 45 and are
    // reported.
    if (!rows(db,
              QStringLiteral("SELECT t.CollectionName, (SELECT count(DISTINCT f.DataFieldNumber) FROM FieldSetup f "
                             "WHERE f.Collection = t.CollectionName AND f.DataFieldNumber BETWEEN 0 AND %1) "
                             "FROM CollectionType t ORDER BY t.CollectionName")
                  .arg(FieldCatalogue::FieldCount - 1),
              &found, error))
        return problems;
    for (const QVariantList &row : found) {
        if (row.at(1).toInt() != FieldCatalogue::FieldCount)
            problems.append(QStringLiteral("The collection %1 has %2 of its %3 field setup rows.")
                                .arg(row.at(0).toString())
                                .arg(row.at(1).toInt())
                                .arg(FieldCatalogue::FieldCount));
    }

    found.clear();
    // NOT IN yields NULL rather than true for a NULL Collection, so IS NULL is needed to catch
    // those items. They form one group, and its name shows as empty text.
    if (!rows(db,
              QStringLiteral("SELECT Collection, count(*) FROM Collection WHERE Collection IS NULL OR Collection NOT "
                             "IN (SELECT CollectionName FROM CollectionType) GROUP BY Collection ORDER BY Collection"),
              &found, error))
        return problems;
    for (const QVariantList &row : found)
        problems.append(QStringLiteral("%1 item(s) belong to the collection \"%2\", which does not exist.")
                            .arg(row.at(1).toInt())
                            .arg(row.at(0).toString()));

    found.clear();
    // Each pair of collection and field number with list values but no field setup row is reported
    // once, with its count.
    if (!rows(db,
              QStringLiteral("SELECT l.Collection, l.DataFieldNumber, count(*) FROM Lists l WHERE NOT EXISTS "
                             "(SELECT 1 FROM FieldSetup f WHERE f.Collection = l.Collection AND f.DataFieldNumber = "
                             "l.DataFieldNumber) GROUP BY 1, 2 ORDER BY 1, 2"),
              &found, error))
        return problems;
    for (const QVariantList &row : found)
        problems.append(QStringLiteral("%1 list value(s) belong to field %2 of the collection \"%3\", which does not "
                                       "exist.")
                            .arg(row.at(2).toInt())
                            .arg(row.at(1).toInt())
                            .arg(row.at(0).toString()));

    // Only the money columns are checked. NULL is allowed, and any other value must have been
    // stored as an integer. A real or text value is counted.
    for (const ColumnDef &column : Schema::collection().columns) {
        if (column.kind != ColumnKind::Money)
            continue;
        found.clear();
        const QString name = Schema::quoted(column.name);
        if (!rows(db,
                  QStringLiteral("SELECT count(*) FROM Collection WHERE %1 IS NOT NULL AND typeof(%1) <> 'integer'")
                      .arg(name),
                  &found, error))
            return problems;
        if (const int count = found.value(0).value(0).toInt(); count > 0)
            problems.append(QStringLiteral("%1 item(s) hold a value in %2 that is not a whole number of cents.")
                                .arg(count)
                                .arg(column.name));
    }
    return problems;
}

// The stages run in order, and each returns early on failure: readable table names, the core
// tables, integrity, the schema, then the consistency rules. The schema and the rules are only
// looked at in a file SQLite calls intact.
QStringList checkOpened(const QSqlDatabase &db, const QString &path, const QString &foreign)
{
    QList<QVariantList> found;
    QString error;
    // This is the first read of the file's contents. A file that is not SQLite at all fails here,
    // and is reported as foreign rather than damaged.
    if (!rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &found, &error))
        return {error.contains(QLatin1String("not a database"))
                    ? foreign
                    : QStringLiteral("The database %1 is damaged: %2").arg(QDir::toNativeSeparators(path), error)};
    QStringList tables;
    for (const QVariantList &row : found)
        tables.append(row.at(0).toString());
    // A file that is SQLite but lacks any core table is also reported as foreign.
    for (const TableDef *def : Schema::coreTables())
        if (!tables.contains(def->name, Qt::CaseInsensitive))
            return {foreign};

    QStringList problems;
    found.clear();
    // The check reports at most 20 messages; a sound file gives the single row "ok".
    if (!rows(db, QStringLiteral("PRAGMA integrity_check(20)"), &found, &error))
        return {QStringLiteral("The database %1 is damaged: %2").arg(QDir::toNativeSeparators(path), error)};
    for (const QVariantList &row : found)
        if (row.at(0).toString() != u"ok")
            problems.append(QStringLiteral("The database is damaged: %1").arg(row.at(0).toString()));
    if (!problems.isEmpty())
        return problems;
    // Only the program's own tables, columns and indexes: anything else would run with its statements.
    const SchemaDifferences schema = SchemaCheck::compare(SqliteStatement::handle(db), TDataModule1::SchemaVersion);
    if (!schema.isEmpty())
        return schema.sentences();
    // Any earlier failure of a statement returned, so error is still empty here. Whatever it holds
    // now comes from consistency.
    problems += consistency(db, &error);
    if (!error.isEmpty())
        problems.append(QStringLiteral("The database %1 is damaged: %2").arg(QDir::toNativeSeparators(path), error));
    return problems;
}

} // namespace

QString DatabaseCheck::notOurs(const QString &path)
{
    return QStringLiteral("%1%2.").arg(QDir::toNativeSeparators(path), ForeignMark);
}

bool DatabaseCheck::isForeign(const QStringList &problems)
{
    // It is foreign only when notOurs is the one and only problem.
    return problems.size() == 1 && problems.first().endsWith(ForeignMark + u'.');
}

QStringList DatabaseCheck::checkFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {QStringLiteral("The file %1 does not exist.").arg(QDir::toNativeSeparators(path))};
    if (!info.isReadable())
        return {
            QStringLiteral("The file %1 cannot be read. Check its permissions.").arg(QDir::toNativeSeparators(path))};
    // A new name for each call gives every check a connection of its own, apart from the program's
    // connection and from other checks.
    const QString connection = QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Opened read-only, it waits up to 5000 ms for another connection's lock instead of
        // failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            problems.append(QStringLiteral("The file %1 could not be opened: %2")
                                .arg(QDir::toNativeSeparators(path), db.lastError().text()));
        else
            problems = checkOpened(db, path, notOurs(path));
        // The handle goes out of scope with this block, so no QSqlDatabase object still uses the
        // connection when it is removed below.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problems;
}
