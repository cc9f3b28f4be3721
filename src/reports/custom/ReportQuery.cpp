// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportQuery.h"

#include "reports/custom/DataDictionary.h"
#include "store/MoneyParser.h"
#include "store/Schema.h"
#include "store/TextOrder.h"

#include <QRegularExpression>
#include <optional>

namespace {
using Op = QueryCondition::Operator;
using Type = DictionaryField::Type;

// `name` is the text operatorName and operatorFromName use. `sql` is the SQL operator of a plain
// comparison; it is empty for the operators conditionSql writes out itself.
struct OperatorName
{
    Op op;
    const char *name;
    const char *sql;
};

constexpr OperatorName operatorNames[] = {
    {Op::Equal, "=", "="},          {Op::NotEqual, "<>", "<>"},
    {Op::Less, "<", "<"},           {Op::LessOrEqual, "<=", "<="},
    {Op::Greater, ">", ">"},        {Op::GreaterOrEqual, ">=", ">="},
    {Op::Contains, "contains", ""}, {Op::BeginsWith, "begins with", ""},
    {Op::IsEmpty, "is empty", ""},  {Op::IsNotEmpty, "is not empty", ""},
};

// An operator missing from the table falls back to the first entry, "=".
const OperatorName &entry(Op op)
{
    for (const OperatorName &o : operatorNames)
        if (o.op == op)
            return o;
    return operatorNames[0];
}

std::optional<bool> yesOrNo(const QString &text)
{
    // Case and surrounding spaces are ignored, so " Yes " gives true; "maybe" gives no value.
    const QString t = text.trimmed().toLower();
    if (t == u"yes" || t == u"y" || t == u"true" || t == u"t" || t == u"1")
        return true;
    if (t == u"no" || t == u"n" || t == u"false" || t == u"f" || t == u"0")
        return false;
    return std::nullopt;
}

// Escapes the LIKE wildcards of a text searched for as typed.
QString likeText(const QString &text)
{
    // Backslashes are doubled first so that the backslashes added before % and _ are not doubled
    // again. "50%_off" becomes "50\%\_off", matching ESCAPE '\' in conditionSql.
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return escaped;
}

QString shown(const DictionaryField &f)
{
    return QStringLiteral("\"%1\"").arg(f.alias.isEmpty() ? f.column : f.alias);
}

// The bound value of a condition, or the reason there is none. Conditions without a value give an
// invalid variant.
QVariant parameter(const DictionaryField &f, const QueryCondition &c, QString *problem)
{
    // The problem only records why the condition is not allowed; a value is returned regardless.
    // build ignores the problem because problems() has already refused such conditions.
    switch (c.op) {
    case Op::IsEmpty:
    case Op::IsNotEmpty:
        if (f.type == Type::Logical)
            *problem = QStringLiteral("The field %1 is always yes or no; compare it with = or <>.").arg(shown(f));
        return {};
    case Op::Contains:
        if (f.type == Type::Money || f.type == Type::Logical)
            *problem =
                QStringLiteral("\"contains\" and \"begins with\" apply to text; the field %1 does not hold text.")
                    .arg(shown(f));
        // "abc" becomes "%abc%"; begins with gives "abc%".
        return u'%' + likeText(c.value) + u'%';
    case Op::BeginsWith:
        if (f.type == Type::Money || f.type == Type::Logical)
            *problem =
                QStringLiteral("\"contains\" and \"begins with\" apply to text; the field %1 does not hold text.")
                    .arg(shown(f));
        return likeText(c.value) + u'%';
    default:
        break;
    }
    if (f.type == Type::Money) {
        // Amounts are bound as whole units so they compare as integers with IFNULL(column, 0).
        const std::optional<Money> amount = MoneyParser().amount(c.value);
        if (!amount) {
            *problem = QStringLiteral("\"%1\" is not an amount; the field %2 holds amounts.").arg(c.value, shown(f));
            return {};
        }
        return QVariant::fromValue<qlonglong>(amount->units());
    }
    if (f.type == Type::Logical) {
        const std::optional<bool> value = yesOrNo(c.value);
        if (c.op != Op::Equal && c.op != Op::NotEqual)
            *problem = QStringLiteral("The field %1 is yes or no; compare it with = or <>.").arg(shown(f));
        else if (!value)
            *problem = QStringLiteral("\"%1\" is not yes or no; the field %2 is yes or no.").arg(c.value, shown(f));
        // A recognised yes or no binds as 1 or 0 even when the operator is refused.
        return value ? QVariant::fromValue<qlonglong>(*value ? 1 : 0) : QVariant();
    }
    return c.value.isNull() ? QStringLiteral("") : c.value; // a null text would bind as NULL
}

// The column as conditions and sort keys compare it: no value counts as empty text, 0 or No.
QString compared(const DictionaryField &f)
{
    // No value compares as empty text or 0. Text compares without case, so = 'abc' also finds
    // "ABC", and LIKE sees the same NOCASE column.
    const QString column = Schema::quoted(f.column);
    if (f.type == Type::Money || f.type == Type::Logical)
        return QStringLiteral("IFNULL(%1, 0)").arg(column);
    return QStringLiteral("IFNULL(%1, '') COLLATE NOCASE").arg(column);
}

// The column as sort keys order it. A text column is ordered by itself in the program's text order
// (the one the browse grid and the item form use); no value comes before any text, as an empty
// text does.
QString sortedBy(const DictionaryField &f)
{
    if (f.type == Type::Money || f.type == Type::Logical)
        return compared(f);
    // A null text sorts before any text, like an empty one does, since no IFNULL wraps it.
    return Schema::quoted(f.column) + QStringLiteral(" COLLATE ") + QLatin1StringView(TextOrder::CollationName);
}

QString conditionSql(const DictionaryField &f, const QueryCondition &c, const QString &name)
{
    const QString column = compared(f);
    switch (c.op) {
    case Op::Contains:
    case Op::BeginsWith:
        // A condition becomes, for example, IFNULL("Name", '') COLLATE NOCASE LIKE :p3 ESCAPE '\'.
        return QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(column, name);
    case Op::IsEmpty:
        // Money tests NULL on the bare column, since IFNULL(..., 0) would count a stored 0 as
        // empty. Text tests against '', which also finds NULL through IFNULL.
        return f.type == Type::Money ? QStringLiteral("%1 IS NULL").arg(Schema::quoted(f.column))
                                     : QStringLiteral("%1 = ''").arg(column);
    case Op::IsNotEmpty:
        return f.type == Type::Money ? QStringLiteral("%1 IS NOT NULL").arg(Schema::quoted(f.column))
                                     : QStringLiteral("%1 <> ''").arg(column);
    default:
        // For example IFNULL("Price", 0) >= :p2.
        return QStringLiteral("%1 %2 :%3").arg(column, QLatin1String(entry(c.op).sql), name);
    }
}

QString unknown(const QString &column)
{
    return QStringLiteral("There is no field named \"%1\".").arg(column);
}
} // namespace

// Builds the statement, then writes each bound value into the text as a literal so the SQL can be
// shown. Integers go in as digits; text is quoted with its quotes doubled, so O'Brien becomes
// 'O''Brien'.
bool ReportQuery::statementText(const DataDictionary &dictionary, QString *sql, QString *error) const
{
    BuiltQuery built;
    if (!build(dictionary, &built, error))
        return false;
    QString text = built.sql;
    // The highest numbers first, so that :p1 does not take the front of :p10.
    for (qsizetype i = built.parameters.size(); i >= 1; --i) {
        const QString name = QStringLiteral("p%1").arg(i);
        if (!built.parameters.contains(name))
            continue;
        const QVariant value = built.parameters.value(name);
        QString literal;
        if (value.typeId() == QMetaType::LongLong) {
            literal = QString::number(value.toLongLong());
        } else {
            literal = value.toString();
            literal.replace(u'\'', QStringLiteral("''"));
            literal = u'\'' + literal + u'\'';
        }
        text.replace(u':' + name, literal);
    }
    *sql = text;
    return true;
}

void ReportQuery::bindCollection(const DataDictionary &dictionary, BuiltQuery *built)
{
    // \b keeps a longer parameter name that starts with the same text from matching. The parameter
    // is bound only when the SQL uses it, under its name without the first character.
    static const QRegularExpression used(QStringLiteral("%1\\b").arg(collectionParameter()));
    if (built->sql.contains(used))
        built->parameters.insert(collectionParameter().mid(1), dictionary.tableAlias());
}

QString ReportQuery::operatorName(QueryCondition::Operator op)
{
    return QLatin1String(entry(op).name);
}

bool ReportQuery::operatorFromName(const QString &name, QueryCondition::Operator *op)
{
    // Runs of spaces collapse and case is ignored, so "Begins   with" is read as begins with.
    const QString simplified = name.simplified();
    for (const OperatorName &o : operatorNames) {
        if (simplified.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0) {
            *op = o.op;
            return true;
        }
    }
    return false;
}

QString ReportQuery::columnProblem(const DataDictionary &dictionary, const QString &column) const
{
    // find accepts a column name or an alias.
    const DictionaryField *f = dictionary.find(column);
    if (!f)
        return unknown(column);
    if (!f->selectable)
        return QStringLiteral("The field %1 cannot be shown in a report.").arg(shown(*f));
    return {};
}

QString ReportQuery::conditionProblem(const DataDictionary &dictionary, const QueryCondition &condition)
{
    const DictionaryField *f = dictionary.find(condition.column);
    if (!f)
        return unknown(condition.column);
    if (!f->searchable)
        return QStringLiteral("The field %1 cannot be used in a condition.").arg(shown(*f));
    QString problem;
    // parameter is run only for its problem; its value is dropped.
    parameter(*f, condition, &problem);
    return problem;
}

QString ReportQuery::sortProblem(const DataDictionary &dictionary, const QuerySortKey &key)
{
    const DictionaryField *f = dictionary.find(key.column);
    if (!f)
        return unknown(key.column);
    if (!f->sortable)
        return QStringLiteral("The field %1 cannot be used to sort a report.").arg(shown(*f));
    return {};
}

bool ReportQuery::addColumn(const DataDictionary &dictionary, const QString &columnOrAlias, QString *error)
{
    QString problem = columnProblem(dictionary, columnOrAlias);
    const DictionaryField *f = dictionary.find(columnOrAlias);
    // f is only dereferenced when columnProblem found nothing, which means the field exists. The
    // dictionary's column name, not the alias, is kept and compared without case.
    if (problem.isEmpty() && m_columns.contains(f->column, Qt::CaseInsensitive))
        problem = QStringLiteral("The field %1 is chosen already.").arg(shown(*f));
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    m_columns.append(f->column);
    return true;
}

bool ReportQuery::addCondition(const DataDictionary &dictionary, const QueryCondition &condition, QString *error)
{
    const QString problem = conditionProblem(dictionary, condition);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QueryCondition c = condition;
    // The condition keeps the dictionary's column name, whatever spelling or alias was given.
    c.column = dictionary.find(condition.column)->column;
    m_conditions.append(c);
    return true;
}

bool ReportQuery::addSortKey(const DataDictionary &dictionary, const QuerySortKey &key, QString *error)
{
    QString problem = sortProblem(dictionary, key);
    const DictionaryField *f = dictionary.find(key.column);
    if (problem.isEmpty()) {
        // A column may sort the report only once, whatever its direction.
        for (const QuerySortKey &k : std::as_const(m_sortKeys))
            if (k.column.compare(f->column, Qt::CaseInsensitive) == 0)
                problem = QStringLiteral("The report is sorted by %1 already.").arg(shown(*f));
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    m_sortKeys.append({f->column, key.descending});
    return true;
}

void ReportQuery::removeColumn(int index)
{
    if (index >= 0 && index < m_columns.size())
        m_columns.removeAt(index);
}

bool ReportQuery::includeColumn(const QString &column)
{
    // An empty list already means every column, so nothing is added to it; advanced SQL is left as
    // it is.
    if (column.isEmpty() || m_columns.isEmpty() || usesAdvancedSql() || m_columns.contains(column, Qt::CaseInsensitive))
        return false;
    m_columns.append(column);
    return true;
}

bool ReportQuery::excludeColumn(const QString &column)
{
    // At least one column stays, because an empty list would mean every column.
    if (m_columns.size() < 2)
        return false;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            m_columns.removeAt(i);
            return true;
        }
    }
    return false;
}

void ReportQuery::removeCondition(int index)
{
    if (index >= 0 && index < m_conditions.size())
        m_conditions.removeAt(index);
}

void ReportQuery::removeSortKey(int index)
{
    if (index >= 0 && index < m_sortKeys.size())
        m_sortKeys.removeAt(index);
}

QStringList ReportQuery::problems(const DataDictionary &dictionary) const
{
    // Problems come in order: columns, then conditions, then sort keys. build reports only the
    // first.
    QStringList list;
    auto add = [&list](const QString &problem) {
        if (!problem.isEmpty())
            list.append(problem);
    };
    for (const QString &column : m_columns)
        add(columnProblem(dictionary, column));
    for (const QueryCondition &c : m_conditions)
        add(conditionProblem(dictionary, c));
    for (const QuerySortKey &k : m_sortKeys)
        add(sortProblem(dictionary, k));
    return list;
}

bool ReportQuery::build(const DataDictionary &dictionary, BuiltQuery *built, QString *error) const
{
    if (const QStringList found = problems(dictionary); !found.isEmpty()) {
        if (error)
            *error = found.front();
        return false;
    }
    BuiltQuery b;
    // No chosen columns means every selectable field of the dictionary.
    if (m_columns.isEmpty()) {
        for (const DictionaryField &f : dictionary.selectableFields())
            b.columns.append(f.column);
    } else {
        for (const QString &column : m_columns)
            b.columns.append(dictionary.find(column)->column);
    }
    if (b.columns.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report has no field to show.");
        return false;
    }
    QStringList selected;
    for (const QString &column : std::as_const(b.columns))
        selected.append(Schema::quoted(column));
    b.sql = QStringLiteral("SELECT %1 FROM %2")
                .arg(selected.join(QStringLiteral(", ")), Schema::quoted(Schema::collection().name));
    QString where;
    // Conditions join left to right, each by its own join; the first condition's join is not used.
    // Only SQL precedence groups them, so A OR B AND C reads as A OR (B AND C).
    for (int i = 0; i < m_conditions.size(); ++i) {
        QueryCondition c = m_conditions.at(i);
        if (c.value.trimmed() == collectionParameter())
            c.value = dictionary.tableAlias();
        const DictionaryField &f = *dictionary.find(c.column);
        // Parameter names follow the condition's position, so a condition without a value leaves a
        // gap in the numbers.
        const QString name = QStringLiteral("p%1").arg(i + 1);
        QString ignored;
        const QVariant value = parameter(f, c, &ignored);
        if (i > 0)
            where += c.join == QueryCondition::Join::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        where += u'(' + conditionSql(f, c, name) + u')';
        // Is empty and is not empty give an invalid value and bind nothing.
        if (value.isValid())
            b.parameters.insert(name, value);
    }
    if (!where.isEmpty())
        b.sql += QStringLiteral(" WHERE ") + where;
    QStringList order;
    for (const QuerySortKey &k : m_sortKeys)
        order.append(sortedBy(*dictionary.find(k.column)) +
                     (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    // ID is always the last key, so rows that tie, or a report with no sort keys, still come in a
    // fixed order.
    order.append(Schema::quoted(QStringLiteral("ID")));
    b.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    *built = b;
    return true;
}
