// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportRowSource.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class DataDictionary;
class QueryRowSource;
class QueryStop;
class ReadOnlyConnection;
class ReportQuery;

// The rows of a custom report's data, read forward once through a connection of its own that can
// only read the database; the connection is closed when the source goes. Money columns come as
// Money (a column with no value too), logical columns as bools, the rest as stored.
class ReportQuerySource : public ReportRowSource
{
public:
    ~ReportQuerySource() override;

    // The source for the query over the database file, or null with a text for the user when the
    // query does not fit the dictionary, its own statement would do more than read, or the
    // database cannot be opened. With a stop, the reading ends when it says so (see QueryStop).
    static std::unique_ptr<ReportQuerySource> open(const QString &databasePath, const DataDictionary &dictionary,
                                                   const ReportQuery &query, QString *error,
                                                   std::shared_ptr<const QueryStop> stop = {});

    // Judges a statement as a report's own: true when it is one statement that only reads, with the
    // names of its columns; false with a text for the user otherwise.
    static bool checkStatement(ReadOnlyConnection &connection, const QString &sql, QStringList *columns,
                               QString *error);

    // Runs a statement as a report's own for a trial, reading its rows for at most `limit`: true with
    // the number of rows when it ends in time; false with a text for the user when it is refused,
    // fails or is stopped for taking longer.
    static bool tryStatement(const QString &databasePath, const QString &sql, std::chrono::milliseconds limit,
                             QStringList *columns, qint64 *rows, QString *error);

    // The columns each row has, in the statement's order.
    const QStringList &columns() const { return m_columns; }

    bool next(ReportRow *row) override;
    QString error() const override;

private:
    ReportQuerySource();

    std::unique_ptr<ReadOnlyConnection> m_connection;
    std::unique_ptr<QueryRowSource> m_rows; // goes before the connection
    QStringList m_columns;
};
