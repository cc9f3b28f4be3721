// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportRowSource.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class QueryStop;
class ReadOnlyConnection;
class SqliteStatement;
struct sqlite3;

// Rows of a prepared statement of its own on the database, read forward once. Money columns come as
// Money values, logical columns as bools, everything else as stored. A database in a file is read
// through a read-only connection of the source's own, so the rows are one snapshot of the database
// however long the reading takes and whatever is written meanwhile: a report never mixes rows from
// before and after a change.
class QueryRowSource : public ReportRowSource
{
public:
    // `columns` are the columns each row keeps; `parameters` are bound by name before opening.
    QueryRowSource(const QSqlDatabase &db, const QStringList &statement, const QStringList &columns,
                   const QVariantMap &parameters = {});
    ~QueryRowSource() override;

    // Reading stops when the stop says so (cancelled, or past its time limit): the running
    // statement is interrupted, and next() gives no more rows, with the stop's message as error().
    void setStop(std::shared_ptr<const QueryStop> stop) { m_stop = std::move(stop); }

    bool next(ReportRow *row) override;
    QString error() const override { return m_error; }

private:
    bool openStatement();
    void close();

    QSqlDatabase m_db;
    QStringList m_statement;
    std::unique_ptr<ReadOnlyConnection> m_snapshot;
    std::unique_ptr<SqliteStatement> m_query; // goes before the connection
    QStringList m_columns;
    QVector<int> m_kinds;
    QVector<int> m_positions;
    ReportRow::Columns m_index;
    QVariantMap m_parameters;
    bool m_opened = false;
    std::shared_ptr<const QueryStop> m_stop;
    sqlite3 *m_watched = nullptr; // the connection the stop watches while the statement runs
    QString m_error;
};
