#include "reports/custom/ReportQueryJson.h"

#include <QJsonArray>

namespace {
const QString ColumnsKey = QStringLiteral("columns");
const QString ConditionsKey = QStringLiteral("conditions");
const QString SortKey = QStringLiteral("sort");
const QString SqlKey = QStringLiteral("sql");

// The value under `key` when it is of the type asked for or missing (then `fallback`).
bool read(const QJsonObject &o, const QString &key, QJsonValue::Type type, const QString &where, QJsonValue *value,
          QString *error, const QJsonValue &fallback = QJsonValue())
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        *value = fallback;
        return true;
    }
    if (v.type() != type) {
        static const char *const names[] = {"null", "true or false", "a number", "text", "a list", "an object"};
        const int t = int(type);
        *error =
            QStringLiteral("%1\"%2\" should be %3.").arg(where, key, QLatin1String(t >= 0 && t < 6 ? names[t] : "?"));
        return false;
    }
    *value = v;
    return true;
}
} // namespace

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

bool ReportQueryJson::fromJson(const QJsonObject &object, ReportQuery *query, QString *error)
{
    QString problem;
    auto failWith = [&](const QString &text) {
        if (error)
            *error = QStringLiteral("The report's data cannot be read: %1").arg(text);
        return false;
    };
    ReportQuery q;
    QJsonValue v;
    if (!read(object, ColumnsKey, QJsonValue::Array, QString(), &v, &problem, QJsonArray()))
        return failWith(problem);
    const QJsonArray columns = v.toArray();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns.at(i).isString() || columns.at(i).toString().trimmed().isEmpty())
            return failWith(QStringLiteral("column %1 should be the name of a field.").arg(i + 1));
        q.m_columns.append(columns.at(i).toString());
    }

    if (!read(object, ConditionsKey, QJsonValue::Array, QString(), &v, &problem, QJsonArray()))
        return failWith(problem);
    const QJsonArray conditions = v.toArray();
    for (int i = 0; i < conditions.size(); ++i) {
        const QString where = QStringLiteral("condition %1: ").arg(i + 1);
        if (!conditions.at(i).isObject())
            return failWith(where + QStringLiteral("it should be an object."));
        const QJsonObject c = conditions.at(i).toObject();
        QueryCondition condition;
        QJsonValue join, column, op, value;
        if (!read(c, QStringLiteral("join"), QJsonValue::String, where, &join, &problem, QStringLiteral("and")) ||
            !read(c, QStringLiteral("column"), QJsonValue::String, where, &column, &problem) ||
            !read(c, QStringLiteral("operator"), QJsonValue::String, where, &op, &problem) ||
            !read(c, QStringLiteral("value"), QJsonValue::String, where, &value, &problem, QString()))
            return failWith(problem);
        if (join.toString().compare(QStringLiteral("or"), Qt::CaseInsensitive) == 0)
            condition.join = QueryCondition::Join::Or;
        else if (join.toString().compare(QStringLiteral("and"), Qt::CaseInsensitive) != 0)
            return failWith(where + QStringLiteral("\"join\" is \"and\" or \"or\", not \"%1\".").arg(join.toString()));
        if (column.toString().trimmed().isEmpty())
            return failWith(where + QStringLiteral("it names no field."));
        condition.column = column.toString();
        if (!ReportQuery::operatorFromName(op.toString(), &condition.op))
            return failWith(where + QStringLiteral("unknown operator \"%1\".").arg(op.toString()));
        condition.value = value.toString();
        q.m_conditions.append(condition);
    }

    if (!read(object, SortKey, QJsonValue::Array, QString(), &v, &problem, QJsonArray()))
        return failWith(problem);
    const QJsonArray sort = v.toArray();
    for (int i = 0; i < sort.size(); ++i) {
        const QString where = QStringLiteral("sort key %1: ").arg(i + 1);
        if (!sort.at(i).isObject())
            return failWith(where + QStringLiteral("it should be an object."));
        QJsonValue column, order;
        const QJsonObject k = sort.at(i).toObject();
        if (!read(k, QStringLiteral("column"), QJsonValue::String, where, &column, &problem) ||
            !read(k, QStringLiteral("order"), QJsonValue::String, where, &order, &problem, QStringLiteral("ascending")))
            return failWith(problem);
        if (column.toString().trimmed().isEmpty())
            return failWith(where + QStringLiteral("it names no field."));
        const QString o = order.toString();
        const bool descending = o.compare(QStringLiteral("descending"), Qt::CaseInsensitive) == 0;
        if (!descending && o.compare(QStringLiteral("ascending"), Qt::CaseInsensitive) != 0)
            return failWith(where + QStringLiteral("\"order\" is \"ascending\" or \"descending\", not \"%1\".").arg(o));
        q.m_sortKeys.append({column.toString(), descending});
    }

    if (!read(object, SqlKey, QJsonValue::String, QString(), &v, &problem, QString()))
        return failWith(problem);
    q.m_advancedSql = v.toString();
    *query = q;
    if (error)
        error->clear();
    return true;
}
