// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/QueryRowSource.h"

#include "store/FieldCatalogue.h"
#include "store/Money.h"
#include "store/QueryStop.h"
#include "store/ReadOnlyConnection.h"
#include "store/SqliteStatement.h"

namespace {
// How a kept column's stored value becomes the row's value.
enum ColumnKind { Plain, MoneyColumn, LogicalColumn };
}

QueryRowSource::QueryRowSource(const QSqlDatabase &db, const QStringList &statement, const QStringList &columns,
                               const QVariantMap &parameters)
    : m_db(db)
    , m_statement(statement)
    , m_columns(columns)
    , m_index(ReportRow::columns(columns))
    , m_parameters(parameters)
{
    // Kinds are decided once, from the column names in the field catalogue, in the order of
    // `columns`. Money is checked first, so it wins if a name is both money and logical.
    for (const QString &column : columns)
        m_kinds.append(FieldCatalogue::isMoneyColumn(column)     ? MoneyColumn
                       : FieldCatalogue::isLogicalColumn(column) ? LogicalColumn
                                                                 : Plain);
}

QueryRowSource::~QueryRowSource()
{
    close();
}

void QueryRowSource::close()
{
    // The statement is released first, then the stop stops watching the connection.
    m_query.reset();
    if (m_watched)
        QueryStop::watch(m_watched, nullptr);
    m_watched = nullptr;
}

bool QueryRowSource::openStatement()
{
    QSqlDatabase db = m_db;
    const QString file = m_db.databaseName();
    // Only a connection to a plain file path that is not already read-only gets a separate
    // read-only connection. If that connection cannot open, the original connection is used.
    const bool ownReader = m_db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"));
    if (!ownReader && !file.isEmpty() && file != u":memory:" && !file.startsWith(u"file:")) {
        m_snapshot = std::make_unique<ReadOnlyConnection>(file);
        if (m_snapshot->open(nullptr))
            db = m_snapshot->database();
        else
            m_snapshot.reset(); // read through the database's own connection then
    }
    m_query = std::make_unique<SqliteStatement>(db, m_statement.join(u'\n'));
    if (!m_query->isValid()) {
        m_error = QStringLiteral("Cannot read the items: %1").arg(m_query->errorText());
        m_query.reset();
        return false;
    }
    // The stop watches the handle of whichever connection runs the statement.
    if (m_stop) {
        m_watched = SqliteStatement::handle(db);
        QueryStop::watch(m_watched, m_stop.get());
    }
    // Each parameter binds at the index of its name with a colon prefix, so the key "from" binds
    // :from.
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        m_query->bind(m_query->parameterIndex(u':' + it.key()), it.value());
    // Where each kept column sits in the statement's rows.
    m_positions.clear();
    // A column the statement does not return gets a negative position, and its value stays a null
    // QVariant in every row.
    for (const QString &column : std::as_const(m_columns))
        m_positions.append(m_query->columnIndex(column));
    return true;
}

bool QueryRowSource::next(ReportRow *row)
{
    // Once an error is set, every later call returns false without touching the statement.
    if (!m_error.isEmpty())
        return false;
    if (m_stop && m_stop->stopped()) {
        m_error = m_stop->message();
        close();
        return false;
    }
    // The statement is opened on the first call and only then. A failed open sets the error, and
    // later calls stop at the check above.
    if (!m_opened) {
        m_opened = true;
        if (!openStatement())
            return false;
    }
    if (!m_query)
        return false;
    // False from step means the end of the rows, unless the stop or the statement reports a
    // failure. Either way the statement is closed.
    if (!m_query->step()) {
        if (m_stop && m_stop->stopped())
            m_error = m_stop->message();
        else if (m_query->failed())
            m_error = QStringLiteral("Cannot read the items: %1").arg(m_query->errorText());
        close();
        return false;
    }
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int at = m_positions.at(i);
        if (at < 0)
            continue;
        switch (m_kinds.at(i)) {
        case MoneyColumn:
            // Money is stored as an integer count of units.
            values[i] = QVariant::fromValue(Money::fromUnits(m_query->integer(at)));
            break;
        case LogicalColumn:
            // Any nonzero stored value counts as true.
            values[i] = m_query->integer(at) != 0;
            break;
        default:
            values[i] = m_query->value(at);
        }
    }
    *row = ReportRow(m_index, std::move(values));
    return true;
}
