#pragma once

#include "reports/engine/ReportRowSource.h"

#include <QString>
#include <QStringList>
#include <memory>

class DataDictionary;
class QueryRowSource;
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
    // database cannot be opened.
    static std::unique_ptr<ReportQuerySource> open(const QString &databasePath, const DataDictionary &dictionary,
                                                   const ReportQuery &query, QString *error);

    // Judges a statement as a report's own: true when it is one statement that only reads, with the
    // names of its columns; false with a text for the user otherwise.
    static bool checkStatement(ReadOnlyConnection &connection, const QString &sql, QStringList *columns,
                               QString *error);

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
