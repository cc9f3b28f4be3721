// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportQueryJson.h"

#include "common/JsonReader.h"

#include <QJsonArray>

namespace {
// fromJson reads these same keys through literal strings, so a key renamed here must be renamed
// there too or stored layouts stop reading back.
const QString ColumnsKey = QStringLiteral("columns");
const QString ConditionsKey = QStringLiteral("conditions");
const QString SortKey = QStringLiteral("sort");
const QString SqlKey = QStringLiteral("sql");

// More than any report reads; a document beyond them is damaged or hostile.
constexpr int MostColumns = 1000;
constexpr int MostConditions = 1000;
} // namespace

// Writes every part, even an empty list or an empty "sql" string; the operator goes by its name
// from operatorName, which fromJson turns back through operatorFromName.
QJsonObject ReportQueryJson::toJson(const ReportQuery &query)
{
    QJsonObject o;
    o.insert(ColumnsKey, QJsonArray::fromStringList(query.m_columns));
    QJsonArray conditions;
    for (const QueryCondition &c : query.m_conditions)
        conditions.append(QJsonObject{
            {QStringLiteral("join"), c.join == QueryCondition::Join::Or ? QStringLiteral("or") : QStringLiteral("and")},
            {QStringLiteral("column"), c.column},
            {QStringLiteral("operator"), ReportQuery::operatorName(c.op)},
            {QStringLiteral("value"), c.value}});
    o.insert(ConditionsKey, conditions);
    QJsonArray sort;
    for (const QuerySortKey &k : query.m_sortKeys)
        sort.append(QJsonObject{
            {QStringLiteral("column"), k.column},
            {QStringLiteral("order"), k.descending ? QStringLiteral("descending") : QStringLiteral("ascending")}});
    o.insert(SortKey, sort);
    o.insert(SqlKey, query.m_advancedSql);
    return o;
}

// Fills a local query and copies it to `query` only after every check has passed.
bool ReportQueryJson::fromJson(const QJsonObject &object, ReportQuery *query, QString *error)
{
    const JsonReader r(object);
    ReportQuery q;
    const QJsonArray columns = r.array("columns");
    for (int i = 0; i < columns.size() && r.ok(); ++i) {
        // A column that is not a string, or is only spaces, fails the read; the message counts
        // from 1, so the third entry is "column 3".
        if (!columns.at(i).isString() || columns.at(i).toString().trimmed().isEmpty())
            r.fail(QStringLiteral("column %1 should be the name of a field.").arg(i + 1));
        else if (r.count(QStringLiteral("columns"), MostColumns))
            q.m_columns.append(columns.at(i).toString());
    }

    const QJsonArray conditions = r.array("conditions");
    // The r.count check runs before each condition is read, and the loop also stops once the
    // reader has failed.
    for (int i = 0; i < conditions.size() && r.ok() && r.count(QStringLiteral("conditions"), MostConditions); ++i) {
        const JsonReader c = r.item(conditions, i, QStringLiteral("condition"));
        QueryCondition condition;
        // join starts as "and" and op as empty, so a condition without "join" is an And, and an
        // empty operator name is judged by operatorFromName.
        QString join = QStringLiteral("and"), op;
        c.get("join", &join);
        c.get("column", &condition.column);
        c.get("operator", &op);
        c.get("value", &condition.value);
        // A failed read of a field leaves the condition half filled, so it is not appended.
        if (!c.ok())
            break;
        // Compared without regard to case: "OR" gives Or, "And" keeps And, and anything else, such
        // as "xor", fails.
        if (join.compare(QStringLiteral("or"), Qt::CaseInsensitive) == 0)
            condition.join = QueryCondition::Join::Or;
        else if (join.compare(QStringLiteral("and"), Qt::CaseInsensitive) != 0)
            c.fail(QStringLiteral("\"join\" is \"and\" or \"or\", not \"%1\".").arg(join));
        if (condition.column.trimmed().isEmpty())
            c.fail(QStringLiteral("it names no field."));
        if (!ReportQuery::operatorFromName(op, &condition.op))
            c.fail(QStringLiteral("unknown operator \"%1\".").arg(op));
        // Appended even after a check above has called c.fail; whether the query is taken is
        // decided by r.ok() at the end.
        q.m_conditions.append(condition);
    }

    const QJsonArray sort = r.array("sort");
    // Sort keys share the column limit, MostColumns.
    for (int i = 0; i < sort.size() && r.ok() && r.count(QStringLiteral("sort keys"), MostColumns); ++i) {
        const JsonReader k = r.item(sort, i, QStringLiteral("sort key"));
        QString column, order = QStringLiteral("ascending");
        k.get("column", &column);
        k.get("order", &order);
        if (!k.ok())
            break;
        if (column.trimmed().isEmpty())
            k.fail(QStringLiteral("it names no field."));
        // "DESCENDING" counts as descending; a value that is neither word fails.
        const bool descending = order.compare(QStringLiteral("descending"), Qt::CaseInsensitive) == 0;
        if (!descending && order.compare(QStringLiteral("ascending"), Qt::CaseInsensitive) != 0)
            k.fail(QStringLiteral("\"order\" is \"ascending\" or \"descending\", not \"%1\".").arg(order));
        q.m_sortKeys.append({column, descending});
    }

    r.get("sql", &q.m_advancedSql);
    // Any failure above ends here, with `query` left as it was.
    if (!r.ok()) {
        if (error)
            *error = QStringLiteral("The report's data cannot be read: %1").arg(r.error());
        return false;
    }
    *query = q;
    if (error)
        error->clear();
    return true;
}
