// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportQuerySource.h"

#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportQuery.h"
#include "reports/engine/QueryRowSource.h"
#include "store/QueryStop.h"
#include "store/ReadOnlyConnection.h"
#include "store/SqliteStatement.h"

// Private, so a source is only made by open(), which sets both the connection and the row source.
ReportQuerySource::ReportQuerySource() = default;

// The row source is reset before the connection, so its statement is finished while the database
// is still open, whatever order the members are declared in.
ReportQuerySource::~ReportQuerySource()
{
    m_rows.reset();
    m_connection.reset();
}

// examine() gives the verdict, fills `columns` and, for a refusal, a reason such as the name of
// the function called; each refusing verdict becomes its own text for the user.
bool ReportQuerySource::checkStatement(ReadOnlyConnection &connection, const QString &sql, QStringList *columns,
                                       QString *error)
{
    QString reason;
    QString problem;
    switch (connection.examine(sql, &reason, columns)) {
    case ReadOnlyConnection::Verdict::Reads:
        return true;
    case ReadOnlyConnection::Verdict::Writes:
        problem = QStringLiteral("A report can only read data; this statement would change it.");
        break;
    case ReadOnlyConnection::Verdict::MoreThanOne:
        problem = QStringLiteral("A report's statement can only be one statement; remove what follows the first one.");
        break;
    case ReadOnlyConnection::Verdict::CallsFunction:
        problem = QStringLiteral("A report's statement may call only the functions that reading needs; %1 is not "
                                 "one of them.")
                      .arg(reason);
        break;
    case ReadOnlyConnection::Verdict::ReadsSettings:
        problem =
            QStringLiteral("A report's statement cannot read the database's settings; %1 is not allowed.").arg(reason);
        break;
    case ReadOnlyConnection::Verdict::Invalid:
        problem = QStringLiteral("The report's statement cannot be used: %1").arg(reason);
        break;
    }
    if (error)
        *error = problem;
    return false;
}

// Two paths: the report's own statement runs as written with only the collection bound, while a
// query over chosen columns is built and carries its own columns and parameters. Either statement
// is then judged by checkStatement before any row is read.
std::unique_ptr<ReportQuerySource> ReportQuerySource::open(const QString &databasePath,
                                                           const DataDictionary &dictionary, const ReportQuery &query,
                                                           QString *error, std::shared_ptr<const QueryStop> stop)
{
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return nullptr;
    };
    BuiltQuery built;
    if (query.usesAdvancedSql()) {
        built.sql = query.advancedSql();
        ReportQuery::bindCollection(dictionary, &built);
    } else if (QString problem; !query.build(dictionary, &built, &problem)) {
        return failWith(problem);
    }

    // Plain new, because the constructor is private and make_unique cannot reach it.
    std::unique_ptr<ReportQuerySource> source(new ReportQuerySource);
    source->m_connection = std::make_unique<ReadOnlyConnection>(databasePath);
    QString reason;
    if (!source->m_connection->open(&reason))
        return failWith(reason);
    QStringList columns;
    if (!checkStatement(*source->m_connection, built.sql, &columns, error))
        return nullptr;
    // A statement of the user's own gives no columns, so the names examine() found are used; with
    // "SELECT Name, Size FROM ItemTable" they are Name and Size.
    if (built.columns.isEmpty())
        built.columns = columns;
    source->m_columns = built.columns;
    source->m_rows = std::make_unique<QueryRowSource>(source->m_connection->database(), QStringList{built.sql},
                                                      built.columns, built.parameters);
    // stop may be null when none was given.
    source->m_rows->setStop(std::move(stop));
    return source;
}

bool ReportQuerySource::tryStatement(const QString &databasePath, const QString &sql, std::chrono::milliseconds limit,
                                     QStringList *columns, qint64 *rows, QString *error)
{
    ReadOnlyConnection connection(databasePath);
    if (!connection.open(error) || !checkStatement(connection, sql, columns, error))
        return false;
    // The stop lives on this frame, so it is detached from the handle below before the function
    // returns.
    QueryStop stop;
    stop.setTimeLimit(limit);
    SqliteStatement statement(connection.database(), sql);
    QueryStop::watch(SqliteStatement::handle(connection.database()), &stop);
    qint64 count = 0;
    // Rows are only counted, not kept; the loop ends at the last row, on a failed step or when the
    // stop has fired.
    while (!stop.stopped() && statement.step())
        ++count;
    QueryStop::watch(SqliteStatement::handle(connection.database()), nullptr);
    if (rows)
        *rows = count;
    // The stop is judged before the statement's failure, so a trial cut short by the time limit is
    // reported as too slow rather than as a failed read, e.g. "... It had given 1200 rows by then;
    // ...".
    if (stop.stopped()) {
        if (error)
            *error = QStringLiteral("%1 It had given %2 rows by then; a report of it may take as long or never end.")
                         .arg(stop.message())
                         .arg(count);
        return false;
    }
    if (statement.failed()) {
        if (error)
            *error = QStringLiteral("Cannot read the items: %1").arg(statement.errorText());
        return false;
    }
    return true;
}

// Both read through m_rows, which open() always sets before it hands out a source.
bool ReportQuerySource::next(ReportRow *row)
{
    return m_rows->next(row);
}

QString ReportQuerySource::error() const
{
    return m_rows->error();
}
