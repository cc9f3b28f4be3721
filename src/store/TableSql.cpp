// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TableSql.h"

#include "store/ColumnValues.h"
#include "store/FilterParser.h"
#include "store/StoreError.h"
#include "store/TextOrder.h"

// Keeps a reference to the definition, so the TableDef must outlive this object.
TableSql::TableSql(const TableDef &definition)
    : m_def(definition)
{
}

QString TableSql::keyExpression() const
{
    // A key named rowid in any letter case is written bare; any other key is quoted as a column
    // name.
    return m_def.key.compare(QStringLiteral("rowid"), Qt::CaseInsensitive) == 0 ? QStringLiteral("rowid")
                                                                                : Schema::quoted(m_def.key);
}

QString TableSql::order(const QString &indexName) const
{
    QStringList columns;
    // A named order must be one of the secondary orders, matched case-insensitively, and its name
    // is used as the single column. Otherwise this throws.
    if (!indexName.isEmpty()) {
        bool known = false;
        for (const QString &order : m_def.secondaryOrders)
            known = known || order.compare(indexName, Qt::CaseInsensitive) == 0;
        if (!known)
            throw StoreError(QStringLiteral("%1 has no order named %2.").arg(m_def.fileName, indexName));
        columns.append(indexName);
    } else {
        columns = m_def.primaryOrder;
    }
    QStringList parts;
    for (const QString &c : columns) {
        const ColumnDef *column = m_def.column(c);
        // Text columns sort with the TextOrder collation. A name the definition lacks is quoted as
        // given, with no collation.
        parts.append(Schema::quoted(column ? column->name : c) +
                     (column && ColumnValues::isTextKind(column->kind)
                          ? QStringLiteral(" COLLATE ") + QLatin1StringView(TextOrder::CollationName)
                          : QString()));
    }
    // The key is appended last, so rows that tie on the order columns still come out in one fixed
    // order.
    parts.append(keyExpression());
    return parts.join(QStringLiteral(", "));
}

QString TableSql::where(const QString &filter, QVariantList *values) const
{
    // A blank filter adds no condition and no values. Otherwise FilterParser gives SQL with
    // placeholders, its values are appended in placeholder order, and a parse error is thrown as
    // its own text.
    if (filter.trimmed().isEmpty())
        return {};
    QString error;
    const std::optional<SqlCondition> condition = FilterParser::translate(filter, m_def, &error);
    if (!condition)
        throw StoreError(error);
    values->append(condition->values);
    return condition->sql;
}

QString TableSql::keys(const QString &filter, const QString &indexName, QVariantList *values) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(keyExpression(), Schema::quoted(m_def.name));
    const QString condition = where(filter, values);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql + QStringLiteral(" ORDER BY ") + order(indexName);
}

QString TableSql::keysAndOrderText(const QString &filter, const QString &indexName, QVariantList *values) const
{
    // Only the check matters here; the clause itself is discarded.
    order(indexName); // refuses an order the table lacks
    const QStringList columns = indexName.isEmpty() ? m_def.primaryOrder : QStringList{indexName};
    const ColumnDef *column = columns.size() == 1 ? m_def.column(columns.first()) : nullptr;
    // Multi-column, non-text or unknown orders return empty before any filter value is appended,
    // and the caller then uses keys(). The query has no ORDER BY because the caller sorts the
    // rows.
    if (!column || !ColumnValues::isTextKind(column->kind))
        return {};
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                      .arg(keyExpression(), Schema::quoted(column->name), Schema::quoted(m_def.name));
    const QString condition = where(filter, values);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

QString TableSql::locate(const QString &filter, const QString &indexName, const ColumnDef &column,
                         const QVariant &stored, bool caseInsensitive, QVariantList *values) const
{
    // The filter condition comes first so its values bind before the search value.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(keyExpression(), Schema::quoted(m_def.name));
    const QString condition = where(filter, values);
    if (!condition.isEmpty())
        sql += condition + QStringLiteral(" AND ");
    // A null search value becomes IS NULL with nothing bound, because = ? never matches null.
    if (stored.isNull()) {
        sql += QStringLiteral("%1 IS NULL").arg(Schema::quoted(column.name));
    } else {
        sql += Schema::quoted(column.name) + QStringLiteral(" = ?");
        // For text columns the comparison collation is named explicitly, NOCASE or BINARY,
        // whatever the column was declared with.
        if (ColumnValues::isTextKind(column.kind))
            sql += caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QStringLiteral(" COLLATE BINARY");
        values->append(stored);
    }
    // The ORDER BY matches keys(), so LIMIT 1 picks the first match in the view's order.
    return sql + QStringLiteral(" ORDER BY ") + order(indexName) + QStringLiteral(" LIMIT 1");
}

QString TableSql::fetch() const
{
    QStringList columns;
    // All columns are selected in definition order, so value(i) in Table::fetchCurrent lines up
    // with column i.
    for (const ColumnDef &c : m_def.columns)
        columns.append(Schema::quoted(c.name));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(columns.join(u", "), Schema::quoted(m_def.name), keyExpression());
}

QStringList TableSql::quotedColumns(const QVector<bool> &columns) const
{
    QStringList names;
    // Stops at the shorter of the definition's columns and the flags.
    for (int i = 0; i < m_def.columns.size() && i < columns.size(); ++i)
        if (columns[i])
            names.append(Schema::quoted(m_def.columns[i].name));
    return names;
}

QString TableSql::insert(const QVector<bool> &columns) const
{
    const QStringList names = quotedColumns(columns);
    const QString table = Schema::quoted(m_def.name);
    // An empty selection inserts a row of column defaults.
    if (names.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", "));
}

QString TableSql::update(const QVector<bool> &columns) const
{
    // Joining with " = ?, " plus the template's final " = ?" gives one placeholder per column. For
    // example, columns A and B give SET A = ?, B = ? followed by the key condition. Table::post
    // calls this only when at least one column changed.
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
        .arg(Schema::quoted(m_def.name), quotedColumns(columns).join(QStringLiteral(" = ?, ")), keyExpression());
}

QString TableSql::remove() const
{
    // Deletes the one row whose key is bound.
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Schema::quoted(m_def.name), keyExpression());
}
