// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DataDictionary;
struct DictionaryField;

// One condition on a column of the item table.
struct QueryCondition
{
    enum class Operator {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Contains,
        BeginsWith,
        IsEmpty,
        IsNotEmpty
    };
    enum class Join { And, Or }; // how it joins the conditions before it (unused on the first)

    Join join = Join::And;
    QString column;
    Operator op = Operator::Equal;
    QString value; // as the user typed it; amounts and yes/no are read when the statement is built

    bool operator==(const QueryCondition &) const = default;
};

struct QuerySortKey
{
    QString column;
    bool descending = false;

    bool operator==(const QuerySortKey &) const = default;
};

// A statement ready to run: SQL with named parameters and their values, and the columns it gives.
struct BuiltQuery
{
    QString sql;
    QStringList columns;
    QVariantMap parameters; // by name without the colon
};

// The data of a custom report: the chosen columns, the conditions and the sort keys over the item
// table, or a statement of the user's own ("advanced SQL") that takes their place. Columns are kept
// by their names in the item table, so a report keeps working when a field is relabelled.
//
// The adding calls accept a column by name or by its label and refuse, with a text for the user,
// what the data dictionary does not allow: a column that is not selectable (ID) is never offered, a
// column that is not searchable (Notes) cannot be in a condition and one that is not sortable (the
// pictures) cannot be a sort key. problems() reports the same of a query read from a stored layout.
//
// Conditions are joined in order; And binds before Or, as in SQL. Text compares without regard to
// the case of a to z; amounts compare exactly as stored; a money or yes/no column with no value
// counts as 0 or No. No chosen column means every selectable one. A condition whose value is
// ":Collection" compares with the name of the collection the report runs for.
class ReportQuery
{
public:
    const QStringList &columns() const { return m_columns; }
    const QList<QueryCondition> &conditions() const { return m_conditions; }
    const QList<QuerySortKey> &sortKeys() const { return m_sortKeys; }
    QString advancedSql() const { return m_advancedSql; }
    bool usesAdvancedSql() const { return !m_advancedSql.trimmed().isEmpty(); }

    bool addColumn(const DataDictionary &dictionary, const QString &columnOrAlias, QString *error);
    bool addCondition(const DataDictionary &dictionary, const QueryCondition &condition, QString *error);
    bool addSortKey(const DataDictionary &dictionary, const QuerySortKey &key, QString *error);
    void removeColumn(int index);
    // For a column placed on the layout: adds it to the chosen ones (a query that reads every
    // column, or has its own statement, stays as it is). True when it was added.
    bool includeColumn(const QString &column);
    // Removes the column from the chosen ones; true when it was there. A query left without chosen
    // columns would read every column, so the last one stays.
    bool excludeColumn(const QString &column);
    void removeCondition(int index);
    void removeSortKey(int index);
    void setAdvancedSql(const QString &sql) { m_advancedSql = sql; }

    // What the dictionary does not allow in this query; empty when it can run.
    QStringList problems(const DataDictionary &dictionary) const;

    // The statement over the item table for the chosen columns, conditions and sort keys (not the
    // advanced SQL). False with the first problem when the query cannot run.
    bool build(const DataDictionary &dictionary, BuiltQuery *built, QString *error) const;

    // The parameter that stands for the collection the report runs for: a condition's value or a
    // name in the report's own statement.
    static QString collectionParameter() { return QStringLiteral(":Collection"); }
    // Binds the collection's name to the parameter where the statement uses it.
    static void bindCollection(const DataDictionary &dictionary, BuiltQuery *built);

    // The statement build() makes, with the values written into it, as a starting point for a
    // statement of the user's own. False with the first problem when the query cannot run.
    bool statementText(const DataDictionary &dictionary, QString *sql, QString *error) const;

    static QString operatorName(QueryCondition::Operator op); // "=", "<>", ..., "contains", "is empty"
    static bool operatorFromName(const QString &name, QueryCondition::Operator *op);

    bool operator==(const ReportQuery &) const = default;

private:
    friend class ReportQueryJson;

    QString columnProblem(const DataDictionary &dictionary, const QString &column) const;
    static QString conditionProblem(const DataDictionary &dictionary, const QueryCondition &condition);
    static QString sortProblem(const DataDictionary &dictionary, const QuerySortKey &key);

    QStringList m_columns;
    QList<QueryCondition> m_conditions;
    QList<QuerySortKey> m_sortKeys;
    QString m_advancedSql;
};
