// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SqliteStatement.h"

#include <QSqlDriver>
#include <sqlite3.h>

sqlite3 *SqliteStatement::handle(const QSqlDatabase &db)
{
    // Qt's SQLite driver hands out its connection as a QVariant holding a sqlite3 pointer.
    // Checking the type name turns another driver, or a missing driver, into nullptr instead of a
    // bad cast.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

bool isBusy(int code)
{
    // Masking with 0xff reduces an extended result code to its primary code. For example,
    // SQLITE_BUSY_SNAPSHOT becomes SQLITE_BUSY, so every busy or locked variant gets the plain
    // message.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

QString busy(const QString &detail)
{
    return QStringLiteral(
               "the database is busy: another program (Curiodex or curiodex-cli) is writing to it. Try again "
               "when it has finished. (%1)")
        .arg(detail);
}

} // namespace

QString SqliteStatement::reason(sqlite3 *db, int code)
{
    // With a connection, its last error message is more specific; without one, only the generic
    // text for the code is available.
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return isBusy(code) ? busy(text) : text;
}

QString SqliteStatement::reason(const QSqlError &error)
{
    bool known = false;
    // The native code arrives as a string. A non-numeric one leaves known false, and the driver's
    // text is passed through unchanged.
    const int code = error.nativeErrorCode().toInt(&known);
    return known && isBusy(code) ? busy(error.text()) : error.text();
}

SqliteStatement::SqliteStatement(const QSqlDatabase &db, const QString &sql)
    : m_db(handle(db))
{
    if (!m_db) {
        m_error = QStringLiteral("the database is not open");
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // tail points just past the first statement inside utf8. It is copied into m_tail because utf8
    // dies with this constructor, and hasMoreStatements reads the copy later.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_statement, &tail);
    if (tail)
        m_tail = QByteArray(tail, utf8.constData() + utf8.size() - tail);
    if (rc != SQLITE_OK) {
        m_error = reason(m_db, rc);
        // Finalizing a null statement is a no-op in SQLite, so this is harmless when prepare
        // produced none.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::bound(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    // Only the first bind failure is kept, so step reports the earliest cause even when later
    // binds also fail.
    if (m_bindError.isEmpty())
        m_bindError = reason(m_db, rc);
    return false;
}

bool SqliteStatement::bindNull(int index)
{
    // SQLite numbers parameters from 1, while callers of this class count from 0.
    return bound(sqlite3_bind_null(m_statement, index + 1));
}

bool SqliteStatement::bindInteger(int index, qint64 value)
{
    return bound(sqlite3_bind_int64(m_statement, index + 1, value));
}

bool SqliteStatement::bindStaticText(int index, const char *utf8, qsizetype bytes)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which is why the caller's text
    // must outlive the step.
    return bound(sqlite3_bind_text64(m_statement, index + 1, utf8, sqlite3_uint64(bytes), SQLITE_STATIC, SQLITE_UTF8));
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    const int i = index + 1;
    if (value.isNull())
        return bound(sqlite3_bind_null(m_statement, i));
    // Integer-like types, Bool among them, go in as 64-bit integers (true becomes 1). Types not
    // listed here go in as their string form.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bound(sqlite3_bind_int64(m_statement, i, value.toLongLong()));
    case QMetaType::Double:
        return bound(sqlite3_bind_double(m_statement, i, value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because bytes is a local
        // that is freed on return.
        return bound(
            sqlite3_bind_blob64(m_statement, i, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return bound(sqlite3_bind_text64(m_statement, i, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    }
}

bool SqliteStatement::step()
{
    // A bind failure surfaces here. A caller that ignores bind's result therefore still gets a
    // failure, and the statement never runs with a missing value.
    if (!m_bindError.isEmpty()) {
        m_error = m_bindError;
        return false;
    }
    m_error.clear();
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end and leaves errorText empty. Any other code sets it, so a false
    // return can be told apart from the end of the rows.
    if (rc != SQLITE_DONE)
        m_error = reason(m_db, rc);
    return false;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

int SqliteStatement::columnIndex(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int SqliteStatement::parameterIndex(const QString &name) const
{
    // SQLite returns 0 for an unknown name, so shifting down by one yields -1. The name must
    // include its prefix, as in ":Name".
    return sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData()) - 1;
}

QVariant SqliteStatement::firstValue(const QSqlDatabase &db, const QString &sql)
{
    SqliteStatement statement(db, sql);
    // Stepping is tried only when preparation worked, and value(0) is read only when a row came
    // back.
    return statement.isValid() && statement.step() ? statement.value(0) : QVariant();
}

QVariant SqliteStatement::value(int column) const
{
    // The QVariant type follows the value stored in this row, so one column may give different
    // types in different rows. Integers come back as qlonglong.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // The byte count is read after the text call, so it measures the UTF-8 form just fetched.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    }
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QStringView SqliteStatement::textView(int column) const
{
    const void *data = sqlite3_column_text16(m_statement, column);
    const int bytes = sqlite3_column_bytes16(m_statement, column);
    // bytes16 counts bytes, so it is halved to get UTF-16 units. A NULL column gives a null
    // pointer and therefore an empty view.
    return data ? QStringView(static_cast<const char16_t *>(data), bytes / 2) : QStringView();
}

QByteArrayView SqliteStatement::utf8View(int column) const
{
    const unsigned char *data = sqlite3_column_text(m_statement, column);
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArrayView(reinterpret_cast<const char *>(data), bytes) : QByteArrayView();
}

qint64 SqliteStatement::lastInsertId() const
{
    // This is the connection's last rowid, so it reflects the latest insert made through any
    // statement on that connection.
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteStatement::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool SqliteStatement::isReadOnly() const
{
    return m_statement && sqlite3_stmt_readonly(m_statement) != 0;
}

bool SqliteStatement::hasMoreStatements() const
{
    const char *at = m_tail.constData();
    const char *end = at + m_tail.size();
    // Each pass prepares the remaining text. Blanks or a comment yield no statement plus a further
    // rest, so the loop moves on. A real statement, or text that fails to prepare, counts as more.
    while (m_db && at < end) {
        sqlite3_stmt *next = nullptr;
        const char *rest = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, at, int(end - at), &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next)
            return true;
        // The loop stops when prepare makes no progress, so it cannot spin on the same text.
        if (!rest || rest <= at)
            break;
        at = rest;
    }
    return false;
}

void SqliteStatement::reset()
{
    m_nextBind = 0;
    m_bindError.clear();
    m_error.clear();
    sqlite3_reset(m_statement);
    // reset rewinds the statement, and clear_bindings sets every parameter back to NULL. This
    // stops the next run from reusing a value it does not bind again.
    sqlite3_clear_bindings(m_statement);
}
