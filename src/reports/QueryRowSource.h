#pragma once

#include "reports/ReportRowSource.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class Query;

// Rows of a statement of its own on the database, read forward once. Money columns come as
// Money values, logical columns as bools, everything else as stored.
class QueryRowSource : public ReportRowSource
{
public:
    // `columns` are the columns each row keeps; `parameters` are bound by name before opening.
    QueryRowSource(const QSqlDatabase &db, const QStringList &statement, const QStringList &columns,
                   const QVariantMap &parameters = {});
    ~QueryRowSource() override;

    bool next(ReportRow *row) override;
    QString error() const override { return m_error; }

private:
    std::unique_ptr<Query> m_query;
    QStringList m_columns;
    QVector<int> m_kinds;
    ReportRow::Columns m_index;
    QVariantMap m_parameters;
    bool m_opened = false;
    QString m_error;
};
