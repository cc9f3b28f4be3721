#include "reports/QueryRowSource.h"

#include "store/FieldCatalogue.h"
#include "store/Query.h"
#include "store/StoreError.h"

namespace {
enum ColumnKind { Plain, MoneyColumn, LogicalColumn };
}

QueryRowSource::QueryRowSource(const QSqlDatabase &db, const QStringList &statement, const QStringList &columns,
                               const QVariantMap &parameters)
    : m_query(std::make_unique<Query>(db))
    , m_columns(columns)
    , m_index(ReportRow::columns(columns))
    , m_parameters(parameters)
{
    m_query->setSql(statement);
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
    try {
        if (!m_opened) {
            m_opened = true;
            m_query->prepare();
            for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
                m_query->setParamValue(it.key(), it.value());
            m_query->open();
        } else {
            m_query->next();
        }
        if (m_query->eof()) {
            m_query->close();
            return false;
        }
        QVector<QVariant> values;
        values.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const QString &column = m_columns.at(i);
            switch (m_kinds.at(i)) {
            case MoneyColumn:
                values.append(QVariant::fromValue(m_query->fieldMoney(column)));
                break;
            case LogicalColumn:
                values.append(m_query->fieldBool(column));
                break;
            default:
                values.append(m_query->fieldValue(column));
            }
        }
        *row = ReportRow(m_index, std::move(values));
        return true;
    } catch (const StoreError &e) {
        m_error = e.text();
        return false;
    }
}
