// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringView>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on the database's own SQLite connection, for the hot paths (the cursor's
// fetch by key, inserts and updates, the import's inserts). Values are always bound, never pasted.
// A value that cannot be bound (too large for the database, say) makes the next step fail with
// the database's reason.
class SqliteStatement
{
public:
    SqliteStatement(const QSqlDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // The database's reason for the last failure; "" when there was none.
    QString errorText() const { return m_error; }

    // Binds a value to the placeholder at index (0-based), or to the next one. False (and the
    // next step fails) when the database refuses the value.
    bool bind(int index, const QVariant &value);
    bool addBindValue(const QVariant &value) { return bind(m_nextBind++, value); }
    // Quick binds for bulk writers. The UTF-8 text is not copied: it must stay in place until the
    // statement has run and been reset.
    bool bindNull(int index);
    bool bindInteger(int index, qint64 value);
    bool bindStaticText(int index, const char *utf8, qsizetype bytes);
    // Runs one step: true while a row is available. Errors leave errorText() set.
    bool step();
    bool failed() const { return !m_error.isEmpty(); }
    int columnCount() const;
    // The name of a result column, and the 0-based index of a named placeholder (":Name"), or -1.
    QString columnName(int column) const;
    // The 0-based index of the result column of this name (letter case ignored), or -1.
    int columnIndex(const QString &name) const;
    int parameterIndex(const QString &name) const;
    QVariant value(int column) const;
    // Quick reads of the current row for bulk readers.
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // The column's text as UTF-16, valid until the next step or reset.
    QStringView textView(int column) const;
    // The column's text as stored (UTF-8), valid until the next step or reset.
    QByteArrayView utf8View(int column) const;
    qint64 lastInsertId() const;
    // Clears the bindings and any failure, ready to run again.
    void reset();
    // Whether the connection is inside a transaction; the database ends one by itself on some
    // failures (a full disk), and what was written in it is then gone.
    bool inTransaction() const;
    // Whether running the statement leaves the database files as they are.
    bool isReadOnly() const;
    // Whether the text after the first statement holds anything but blanks, semicolons and comments.
    bool hasMoreStatements() const;

    // The first column of the first row the statement gives; an invalid value when it cannot be
    // prepared, fails or gives no row (a pragma that refuses a setting, say).
    static QVariant firstValue(const QSqlDatabase &db, const QString &sql);
    static sqlite3 *handle(const QSqlDatabase &db);
    // The database's own text for a failure with this result code. A busy database says so plainly.
    static QString reason(sqlite3 *db, int code);
    // The same for a failure reported through Qt's driver.
    static QString reason(const QSqlError &error);

private:
    bool bound(int rc);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
    QString m_bindError;
    QByteArray m_tail; // the text after the first statement
    int m_nextBind = 0;
};
