/*
 * Reads report rows from a SQL statement one at a time. The first next() prepares, binds and runs
 * the statement. Each later call turns one result row into a ReportRow holding only the requested
 * columns, in their requested order. FieldCatalogue decides which columns become Money values and
 * which become booleans. A failure is kept as a message in m_error, and from then on next()
 * returns false.
 */
#include "reports/QueryRowSource.h"

#include "store/FieldCatalogue.h"
#include "store/Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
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
    // The kinds are worked out once here, in the same order as the columns, so m_kinds[i] always
    // describes m_columns[i].
    for (const QString &column : columns)
        m_kinds.append(FieldCatalogue::isMoneyColumn(column)     ? MoneyColumn
                       : FieldCatalogue::isLogicalColumn(column) ? LogicalColumn
                                                                 : Plain);
}

QueryRowSource::~QueryRowSource() = default;

bool QueryRowSource::next(ReportRow *row)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_opened) {
        m_opened = true;
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_query->setForwardOnly(true);
        // The statement arrives as a list of lines and is run as one text.
        if (!m_query->prepare(m_statement.join(u'\n'))) {
            m_error = QStringLiteral("Cannot read the items: %1").arg(m_query->lastError().text());
            return false;
        }
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
            m_query->bindValue(u':' + it.key(), it.value());
        if (!m_query->exec()) {
            m_error = QStringLiteral("Cannot read the items: %1").arg(m_query->lastError().text());
            return false;
        }
        // Where each kept column sits in the statement's rows.
        const QSqlRecord record = m_query->record();
        m_positions.clear();
        // The positions are looked up by name in the result record; a requested column that the
        // statement does not return gets -1.
        for (const QString &column : std::as_const(m_columns))
            m_positions.append(record.indexOf(column));
    }
    // The end of the rows and a read error both land here; only a valid lastError() records a
    // message.
    if (!m_query->next()) {
        if (m_query->lastError().isValid())
            m_error = QStringLiteral("Cannot read the items: %1").arg(m_query->lastError().text());
        m_query.reset();
        return false;
    }
    // Columns missing from the result are skipped and stay null QVariants in the row.
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int at = m_positions.at(i);
        if (at < 0)
            continue;
        const QVariant value = m_query->value(at);
        switch (m_kinds.at(i)) {
        case MoneyColumn:
            // Money is read from the database as a whole count of units and rebuilt through
            // Money::fromUnits.
            values[i] = QVariant::fromValue(Money::fromUnits(value.toLongLong()));
            break;
        case LogicalColumn:
            // Any non-zero stored value reads as true, so 2 and -1 both become true.
            values[i] = value.toLongLong() != 0;
            break;
        default:
            values[i] = value;
        }
    }
    *row = ReportRow(m_index, std::move(values));
    return true;
}
