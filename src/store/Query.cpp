// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Query.h"

#include "store/FieldCatalogue.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlRecord>

Query::Query(const QSqlDatabase &db)
    : m_db(db)
{
}

Query::~Query() = default;

// The message carries the full statement text, joined by newlines.
void Query::fail(const QString &what, const QString &reason) const
{
    throw StoreError(QStringLiteral("%1: %2\nStatement: %3").arg(what, reason, text()));
}

// Changing the text drops the prepared query together with its parameters, so no stale binding
// reaches the new statement.
void Query::setSql(const QStringList &lines)
{
    close();
    unprepare();
    m_lines = lines;
}

// Appending goes through setSql, so every added line unprepares the statement as well.
void Query::addLine(const QString &line)
{
    QStringList lines = m_lines;
    lines.append(line);
    setSql(lines);
}

// Prepare does nothing once prepared. On failure the query object is released so a later call
// tries again. Parameters are cleared here, but setParamValue prepares before it inserts, so
// values set afterwards survive.
void Query::prepare()
{
    if (m_prepared)
        return;
    if (m_lines.join(QString()).trimmed().isEmpty())
        fail(QStringLiteral("Cannot prepare the statement"), QStringLiteral("it is empty"));
    m_query = std::make_unique<QSqlQuery>(m_db);
    m_query->setForwardOnly(true);
    if (!m_query->prepare(text())) {
        const QString reason = SqliteStatement::reason(m_query->lastError());
        m_query.reset();
        fail(QStringLiteral("Cannot prepare the statement"), reason);
    }
    m_params.clear();
    m_prepared = true;
}

void Query::unprepare()
{
    close();
    m_query.reset();
    m_params.clear();
    m_prepared = false;
}

void Query::setParamValue(const QString &name, const QVariant &value)
{
    prepare();
    // Names are stored with a leading colon, so "Total" and ":Total" are the same parameter.
    // Setting it again replaces the value.
    m_params.insert(name.startsWith(u':') ? name : u':' + name, value);
}

// Money columns take text parsed by Money::fromText, and a blank value binds 0. Logical columns
// bind 1 only for "True" in any case or "1"; any other text, such as "yes", binds 0.
void Query::setParamText(const QString &name, const QString &value)
{
    const QString bare = name.startsWith(u':') ? name.mid(1) : name;
    if (FieldCatalogue::isMoneyColumn(bare)) {
        const std::optional<Money> amount = Money::fromText(value);
        if (!amount && !value.trimmed().isEmpty())
            fail(QStringLiteral("Cannot set the parameter %1").arg(bare),
                 QStringLiteral("'%1' is not an amount").arg(value));
        setParamValue(name, amount ? QVariant(amount->units()) : QVariant(0));
        return;
    }
    if (FieldCatalogue::isLogicalColumn(bare)) {
        const QString t = value.trimmed();
        setParamValue(name, t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == u"1" ? 1 : 0);
        return;
    }
    setParamValue(name, value);
}

void Query::setParamInt(const QString &name, qint64 value)
{
    setParamValue(name, QVariant::fromValue<qlonglong>(value));
}

void Query::setParamBool(const QString &name, bool value)
{
    setParamValue(name, value ? 1 : 0);
}

void Query::setParamMoney(const QString &name, Money value)
{
    setParamValue(name, value.units());
}

void Query::bindAll(QSqlQuery &query) const
{
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        query.bindValue(it.key(), it.value());
}

// The first row is read at once, so eof() and the field readers are valid right after opening.
// Column names are lower-cased to make field lookup case-insensitive.
void Query::open()
{
    if (m_open)
        return;
    prepare();
    bindAll(*m_query);
    if (!m_query->exec())
        fail(QStringLiteral("Cannot open the statement"), SqliteStatement::reason(m_query->lastError()));
    m_columns.clear();
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i).toLower(), i);
    m_open = true;
    readRow();
}

// At the end, a set lastError tells a failed read from the normal end of the rows. The row is
// filled with null values, so fields read after eof come back empty.
void Query::readRow()
{
    if (m_query->next()) {
        m_eof = false;
        m_row.resize(m_columns.size());
        for (int i = 0; i < m_row.size(); ++i)
            m_row[i] = m_query->value(i);
    } else {
        if (m_query->lastError().isValid())
            fail(QStringLiteral("Cannot read the statement's rows"), SqliteStatement::reason(m_query->lastError()));
        m_eof = true;
        m_row.fill(QVariant());
    }
}

// finish() ends the reading but keeps the statement prepared for the next open.
void Query::close()
{
    if (m_query)
        m_query->finish();
    m_open = false;
    m_eof = true;
    m_row.clear();
}

// Any open reading is closed first, since execSql runs the same prepared query.
int Query::execSql()
{
    close();
    prepare();
    bindAll(*m_query);
    if (!m_query->exec())
        fail(QStringLiteral("Cannot run the statement"), SqliteStatement::reason(m_query->lastError()));
    const int affected = m_query->numRowsAffected();
    m_query->finish();
    return affected;
}

// The query is forward-only, so returning to the first row runs the statement again.
void Query::first()
{
    if (!m_open)
        fail(QStringLiteral("Cannot move to the first row"), QStringLiteral("the statement is not open"));
    close();
    open();
}

void Query::next()
{
    if (!m_open)
        fail(QStringLiteral("Cannot move to the next row"), QStringLiteral("the statement is not open"));
    if (!m_eof)
        readRow();
}

// The whole statement is run again, wrapped in a COUNT subquery on a separate query with the same
// parameters. The open cursor does not move.
int Query::recordCount()
{
    if (!m_open)
        fail(QStringLiteral("Cannot count the rows"), QStringLiteral("the statement is not open"));
    QSqlQuery count(m_db);
    if (!count.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(text())))
        fail(QStringLiteral("Cannot count the rows"), SqliteStatement::reason(count.lastError()));
    bindAll(count);
    if (!count.exec() || !count.next())
        fail(QStringLiteral("Cannot count the rows"), SqliteStatement::reason(count.lastError()));
    return count.value(0).toInt();
}

// m_row.value gives an invalid QVariant if the row is shorter than the column position.
QVariant Query::fieldValue(const QString &column) const
{
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.cend())
        fail(QStringLiteral("Cannot read %1").arg(column), QStringLiteral("the statement has no such column"));
    return m_row.value(it.value());
}

// Money columns are turned from units into plain amount text. Logical columns and IsVisible give
// "True" or "False", and a null value gives empty text.
QString Query::fieldText(const QString &column) const
{
    const QVariant v = fieldValue(column);
    if (v.isNull())
        return {};
    if (FieldCatalogue::isMoneyColumn(column))
        return Money::fromUnits(v.toLongLong()).toPlainString();
    if (FieldCatalogue::isLogicalColumn(column) ||
        column.compare(QStringLiteral("IsVisible"), Qt::CaseInsensitive) == 0)
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

qint64 Query::fieldInt(const QString &column) const
{
    return fieldValue(column).toLongLong();
}

bool Query::fieldBool(const QString &column) const
{
    return fieldValue(column).toLongLong() != 0;
}

// A column that is not a money column is parsed as amount text, and unreadable text gives Money().
Money Query::fieldMoney(const QString &column) const
{
    const QVariant v = fieldValue(column);
    if (FieldCatalogue::isMoneyColumn(column))
        return Money::fromUnits(v.toLongLong());
    return Money::fromText(v.toString()).value_or(Money());
}
