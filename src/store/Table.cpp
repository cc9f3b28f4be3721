// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Table.h"

#include "store/ColumnValues.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/TextOrder.h"

#include <QSqlQuery>

// Keeps a reference to the definition rather than a copy, so the TableDef must outlive this table.
// The text of the fetch-by-key statement is built once here; it is prepared on the first fetch.
Table::Table(const QSqlDatabase &db, const TableDef &definition)
    : m_db(db)
    , m_def(definition)
    , m_sql(definition)
    , m_fetchSql(m_sql.fetch())
{
}

Table::~Table() = default;

bool Table::exists() const
{
    QSqlQuery q(m_db);
    // The name is matched case-insensitively. A failed query reads as "no such table", the same as
    // a missing one.
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(m_def.name);
    return q.exec() && q.next();
}

void Table::requireOpen(const char *operation) const
{
    // Only Inactive is refused; Browse, Edit and Insert all count as open.
    if (m_state == State::Inactive)
        throw StoreError(
            QStringLiteral("Cannot %1: the table %2 is not open.").arg(QString::fromLatin1(operation), m_def.fileName));
}

int Table::columnIndexOrThrow(const QString &column) const
{
    // Hits come from a cache keyed by the name exactly as asked. A miss is resolved through the
    // definition, and only names that resolve are cached, so an unknown name throws on every call.
    const auto it = m_columnIndex.constFind(column);
    if (it != m_columnIndex.cend())
        return it.value();
    const int i = m_def.columnIndex(column);
    if (i < 0)
        throw StoreError(QStringLiteral("%1 has no column named %2.").arg(m_def.fileName, column));
    m_columnIndex.insert(column, i);
    return i;
}

SqliteStatement &Table::cachedQuery(const QString &sql)
{
    // Statements are cached by their full SQL text for the table's lifetime. A statement that
    // fails to prepare throws and is not cached, so the next call tries again. Every hit is reset
    // first, so the caller binds from the first placeholder.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto statement = std::make_shared<SqliteStatement>(m_db, sql);
        if (!statement->isValid())
            throw StoreError(QStringLiteral("%1: %2").arg(m_def.fileName, statement->errorText()));
        it = m_statements.insert(sql, statement);
    }
    it.value()->reset();
    return *it.value();
}

SqliteStatement &Table::writeQuery(bool insert)
{
    // An insert writes every column (unset ones as NULL), so one statement serves every insert;
    // an update writes the changed columns only, one statement per set of them.
    if (insert)
        m_changed.fill(true);
    // The mask is 'i' or 'u' followed by one '0' or '1' per column. For example, an update of a
    // three-column table that changed only the second column gives "u010", and every insert gives
    // "i111".
    QByteArray mask(m_changed.size() + 1, '0');
    mask[0] = insert ? 'i' : 'u';
    for (int i = 0; i < m_changed.size(); ++i)
        if (m_changed[i])
            mask[i + 1] = '1';
    if (const std::shared_ptr<SqliteStatement> q = m_writes.value(mask)) {
        q->reset();
        return *q;
    }
    // When the cache is full, all prepared writes are dropped at once rather than one being
    // evicted.
    if (m_writes.size() >= MaxCachedWrites)
        m_writes.clear();
    const QString sql = insert ? m_sql.insert(m_changed) : m_sql.update(m_changed);
    auto statement = std::make_shared<SqliteStatement>(m_db, sql);
    if (!statement->isValid())
        throw StoreError(QStringLiteral("%1: %2").arg(m_def.fileName, statement->errorText()));
    m_writes.insert(mask, statement);
    return *statement;
}

void Table::loadKeys()
{
    QVariantList values;
    // When the order is a single text column, this query returns each key with that column's text
    // unsorted, and the keys are sorted below by TextOrder::Sorter. Otherwise it returns empty,
    // and keys() orders them in SQL.
    const QString textOrder = m_sql.keysAndOrderText(activeFilter(), m_indexName, &values);
    // Only the statement actually run may have values bound, so anything the text-order call
    // appended is discarded.
    if (textOrder.isEmpty())
        values.clear();
    const QString sql = textOrder.isEmpty() ? m_sql.keys(activeFilter(), m_indexName, &values) : textOrder;
    SqliteStatement &q = cachedQuery(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    m_keys.clear();
    if (textOrder.isEmpty()) {
        while (q.step())
            m_keys.append(q.integer(0));
    } else {
        TextOrder::Sorter sorter;
        while (q.step())
            sorter.add(q.integer(0), q.textView(1));
        m_keys = sorter.keys();
    }
    // step() returns false both at the end of the rows and on failure, so the error is read only
    // after the loop.
    const QString failure = q.errorText();
    // The statement is reset before any throw, so the cached statement stays reusable.
    q.reset();
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("Cannot open %1: %2").arg(m_def.fileName, failure));
    // The keys are marked fresh only after a load succeeds, so a failed load is retried at the
    // next move.
    m_keysStale = false;
}

QString Table::activeFilter() const
{
    return m_filtered ? m_filter : QString();
}

void Table::refreshKeysIfStale()
{
    // Keys are reloaded only when they are stale and the table is open.
    if (!m_keysStale || m_state == State::Inactive)
        return;
    // The same row stays current if its key survived. Otherwise the old index is kept, clamped to
    // the last row. For example, old index 5 with 3 keys left gives index 2, and no keys gives -1
    // through setPosition.
    const qint64 key = currentKey();
    const int oldIndex = m_index;
    loadKeys();
    int index = key >= 0 ? int(m_keys.indexOf(key)) : -1;
    if (index < 0)
        index = std::min(oldIndex, int(m_keys.size()) - 1);
    setPosition(index);
}

void Table::setPosition(int index)
{
    // Any change of index drops the loaded row, so the next read fetches it again. A negative
    // index never counts as loaded.
    if (m_keys.isEmpty())
        index = -1;
    if (index != m_index)
        m_rowLoaded = false;
    m_index = index;
    m_rowLoaded = m_rowLoaded && m_index >= 0;
}

const QVector<qint64> &Table::keys()
{
    refreshKeysIfStale();
    return m_keys;
}

void Table::open()
{
    // Opening an open table does nothing, so calling open() again does not pick up a new filter or
    // order.
    if (m_state != State::Inactive)
        return;
    loadKeys();
    m_state = State::Browse;
    // -2 is never a value setPosition leaves, so the loaded row is dropped even when the new index
    // is 0 or, on an empty table, -1.
    m_index = -2; // forces a fetch
    setPosition(0);
    m_bof = true;
    m_eof = m_keys.isEmpty();
}

void Table::close()
{
    // Closing keeps the filter, order, hooks and prepared statements, which reset() clears as
    // well. A pending edit is discarded without being written.
    m_state = State::Inactive;
    m_keys.clear();
    m_index = -1;
    m_rowLoaded = false;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_changed.clear();
}

void Table::reset()
{
    close();
    m_filter.clear();
    m_filtered = false;
    m_indexName.clear();
    m_afterPost = nullptr;
    m_afterDelete = nullptr;
}

void Table::postIfEditing()
{
    // Pending edits are stored before any move. If post throws, the move does not happen.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void Table::beginMove(const char *operation)
{
    // Keys are refreshed after posting because a post marks them stale, so a new or changed row
    // takes its place in the order before the move.
    requireOpen(operation);
    postIfEditing();
    refreshKeysIfStale();
}

void Table::first()
{
    beginMove("move to the first row");
    setPosition(0);
    m_bof = true;
    m_eof = m_keys.isEmpty();
}

void Table::next()
{
    beginMove("move to the next row");
    // At the last row the position stays put and only eof is set. Any call to next() clears bof.
    if (m_index + 1 < m_keys.size()) {
        setPosition(m_index + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void Table::prior()
{
    beginMove("move to the previous row");
    // At the first row the position stays put and only bof is set. eof is set only when the table
    // is empty.
    if (m_index > 0) {
        setPosition(m_index - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = m_keys.isEmpty();
}

void Table::last()
{
    beginMove("move to the last row");
    // Unlike next(), this sets eof at once. An empty table gives index -1 with both eof and bof
    // set.
    setPosition(int(m_keys.size()) - 1);
    m_eof = true;
    m_bof = m_keys.isEmpty();
}

int Table::recordCount()
{
    // Counts only the rows that pass the active filter, and throws when the table is closed.
    requireOpen("count the rows");
    refreshKeysIfStale();
    return int(m_keys.size());
}

qint64 Table::currentKey() const
{
    // Covers the -1 index of an empty table as well as any index beyond the loaded keys.
    return m_index >= 0 && m_index < m_keys.size() ? m_keys[m_index] : -1;
}

bool Table::gotoKey(qint64 key)
{
    beginMove("find a row");
    // This is a linear search of the loaded keys, so a row outside the filter is not found. A miss
    // leaves the position unchanged.
    const int index = int(m_keys.indexOf(key));
    if (index < 0)
        return false;
    setPosition(index);
    m_eof = m_bof = false;
    return true;
}

// This is const for the readers, so the row is cached in mutable members and the fetch statement
// is prepared lazily through const_cast.
void Table::fetchCurrent() const
{
    if (m_rowLoaded)
        return;
    m_row = QVector<QVariant>(m_def.columns.size());
    const qint64 key = currentKey();
    if (key >= 0) {
        Table *self = const_cast<Table *>(this);
        // The pointer stays valid because the shared_ptr in m_statements holds the statement and
        // that cache is never cleared.
        if (!m_fetch)
            self->m_fetch = &self->cachedQuery(m_fetchSql);
        SqliteStatement &q = *m_fetch;
        q.reset();
        q.addBindValue(key);
        // If the key has no row any longer, for example because another writer deleted it, every
        // value stays null.
        if (q.step())
            for (int i = 0; i < m_row.size(); ++i)
                m_row[i] = q.value(i);
        const QString failure = q.errorText();
        q.reset();
        if (!failure.isEmpty())
            throw StoreError(QStringLiteral("Cannot read %1: %2").arg(m_def.fileName, failure));
    }
    // A table with no current row is also marked loaded, so repeated reads do not requery.
    m_rowLoaded = true;
}

QVariant Table::fieldValue(const QString &column) const
{
    const int i = columnIndexOrThrow(column);
    // The column name is checked before the state, so an unknown column throws even on a closed
    // table. While editing, reads come from the edit buffer.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(i);
    if (m_state == State::Inactive)
        return {};
    fetchCurrent();
    return m_row.value(i);
}

QString Table::fieldText(const QString &column) const
{
    const int i = columnIndexOrThrow(column);
    QVariant v;
    if (m_state == State::Edit || m_state == State::Insert) {
        v = m_buffer.value(i);
    } else if (m_state == State::Browse) {
        fetchCurrent();
        v = m_row.value(i);
    }
    // On a closed table v stays null, and the text is whatever ColumnValues gives for a null of
    // that column.
    return ColumnValues::text(m_def.columns[i], v);
}

qint64 Table::fieldInt(const QString &column) const
{
    // A null value reads as 0.
    return fieldValue(column).toLongLong();
}

bool Table::fieldBool(const QString &column) const
{
    return fieldValue(column).toLongLong() != 0;
}

Money Table::fieldMoney(const QString &column) const
{
    return ColumnValues::money(m_def.columns[columnIndexOrThrow(column)], fieldValue(column));
}

void Table::setFieldValue(const QString &column, const QVariant &value)
{
    const int i = columnIndexOrThrow(column);
    if (m_state != State::Edit && m_state != State::Insert)
        throw StoreError(QStringLiteral("Cannot change %1: %2 is not being edited.").arg(column, m_def.fileName));
    const ColumnDef &def = m_def.columns[i];
    const QVariant stored = ColumnValues::stored(def, value);
    // Writing what the row already reads as leaves the stored value alone, so saving an
    // unchanged row never turns an empty value into a different empty value.
    if (m_state == State::Edit && ColumnValues::readForm(def, stored) == ColumnValues::readForm(def, m_buffer[i]))
        return;
    m_buffer[i] = stored;
    m_changed[i] = true;
}

void Table::setFieldText(const QString &column, const QString &text)
{
    // Empty text is stored as null.
    setFieldValue(column, text.isEmpty() ? QVariant() : QVariant(text));
}

void Table::setFieldInt(const QString &column, qint64 value)
{
    const int i = columnIndexOrThrow(column);
    // For a Money column an integer means whole units, converted through Money::fromWhole.
    if (m_def.columns[i].kind == ColumnKind::Money)
        setFieldMoney(column, Money::fromWhole(value));
    else
        setFieldValue(column, QVariant::fromValue<qlonglong>(value));
}

void Table::setFieldBool(const QString &column, bool value)
{
    setFieldValue(column, QVariant(value));
}

void Table::setFieldMoney(const QString &column, Money value)
{
    const int i = columnIndexOrThrow(column);
    // For a non-Money column the amount is written as its plain string, through setFieldValue.
    if (m_def.columns[i].kind != ColumnKind::Money) {
        setFieldValue(column, value.toPlainString());
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw StoreError(QStringLiteral("Cannot change %1: %2 is not being edited.").arg(column, m_def.fileName));
    // Money is stored as its integer units and compared on those units.
    if (m_state == State::Edit && m_buffer[i].toLongLong() == value.units())
        return;
    m_buffer[i] = value.units();
    m_changed[i] = true;
}

void Table::insert()
{
    requireOpen("add a row");
    postIfEditing();
    // The buffer starts all null with nothing changed. writeQuery(true) later marks every column,
    // so an insert binds all of them. The new row has no key until post.
    m_buffer = QVector<QVariant>(m_def.columns.size());
    m_changed = QVector<bool>(m_def.columns.size(), false);
    m_state = State::Insert;
}

void Table::edit()
{
    requireOpen("edit a row");
    // Calling edit() while already editing does nothing. With no current row it starts an insert
    // instead.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    refreshKeysIfStale();
    if (currentKey() < 0) {
        insert();
        return;
    }
    fetchCurrent();
    // The buffer starts as a copy of the current row, so unchanged columns read back their stored
    // values.
    m_buffer = m_row;
    m_changed = QVector<bool>(m_def.columns.size(), false);
    m_state = State::Edit;
}

void Table::post()
{
    requireOpen("store a row");
    if (m_state == State::Insert) {
        // writeQuery(true) has set every flag in m_changed, so this binds every column in
        // definition order, matching the insert's column list.
        SqliteStatement &q = writeQuery(true);
        for (int i = 0; i < m_def.columns.size(); ++i)
            if (m_changed[i])
                q.addBindValue(m_buffer[i]);
        q.step();
        const QString failure = q.errorText();
        // The new key is read before reset, while the statement still reports it.
        const qint64 key = q.lastInsertId();
        q.reset();
        if (!failure.isEmpty())
            throw StoreError(QStringLiteral("Cannot add the row to %1: %2").arg(m_def.fileName, failure));
        // The new row is current; its place in the order is found at the next move.
        m_keys.append(key);
        // The index is set directly rather than through setPosition; the loaded row is dropped
        // further down.
        m_index = int(m_keys.size()) - 1;
        m_keysStale = true;
    } else if (m_state == State::Edit) {
        // An edit with no changed column runs no statement, but still returns to Browse and calls
        // the after-post hook.
        if (m_changed.contains(true)) {
            SqliteStatement &q = writeQuery(false);
            for (int i = 0; i < m_def.columns.size(); ++i)
                if (m_changed[i])
                    q.addBindValue(m_buffer[i]);
            // The key binds last, matching the final placeholder of the UPDATE's WHERE clause.
            q.addBindValue(currentKey());
            q.step();
            const QString failure = q.errorText();
            q.reset();
            if (!failure.isEmpty())
                throw StoreError(QStringLiteral("Cannot store the row in %1: %2").arg(m_def.fileName, failure));
            // A changed column can move the row in the order or out of the filter, so the keys are
            // reloaded at the next move.
            m_keysStale = true;
        }
    } else {
        // In Browse there is nothing to store, and the hook is not called.
        return;
    }
    m_state = State::Browse;
    m_rowLoaded = false;
    m_buffer.clear();
    m_changed.clear();
    m_eof = m_bof = false;
    // The hook runs only after the table is back in Browse, so it may move or edit the table.
    if (m_afterPost)
        m_afterPost();
}

// Cancelling touches no database and keeps the position. It also works on a closed table.
void Table::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
}

void Table::remove()
{
    requireOpen("delete a row");
    // Deleting during an insert only discards the new row.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not stored, before the row is deleted.
    cancel();
    refreshKeysIfStale();
    const qint64 key = currentKey();
    if (key < 0)
        throw StoreError(QStringLiteral("Cannot delete: %1 has no current row.").arg(m_def.fileName));
    SqliteStatement &q = cachedQuery(m_sql.remove());
    q.addBindValue(key);
    q.step();
    const QString failure = q.errorText();
    q.reset();
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("Cannot delete the row from %1: %2").arg(m_def.fileName, failure));
    // The key is dropped locally and the index kept. For example, keys [7, 9, 4] with index 2
    // deleted leave [7, 9] and index 1.
    m_keys.removeAt(m_index);
    m_rowLoaded = false;
    if (m_index >= m_keys.size())
        m_index = int(m_keys.size()) - 1;
    m_eof = m_keys.isEmpty();
    m_bof = m_keys.isEmpty();
    if (m_afterDelete)
        m_afterDelete();
}

void Table::insertRecord(const QVariantList &values)
{
    // Values beyond the column count are ignored. On any failure the insert is cancelled so the
    // table does not stay in Insert, and the error is rethrown.
    insert();
    try {
        for (int i = 0; i < values.size() && i < m_def.columns.size(); ++i)
            setFieldValue(m_def.columns[i].name, values[i]);
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

bool Table::locate(const QString &column, const QVariant &value, bool caseInsensitive)
{
    // The database is searched under the active filter and order with LIMIT 1, so the first match
    // in view order is found.
    beginMove("find a row");
    const ColumnDef &def = m_def.columns[columnIndexOrThrow(column)];
    QVariantList values;
    const QString sql =
        m_sql.locate(activeFilter(), m_indexName, def, ColumnValues::stored(def, value), caseInsensitive, &values);
    SqliteStatement &q = cachedQuery(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    const bool found = q.step();
    const qint64 key = found ? q.value(0).toLongLong() : -1;
    const QString failure = q.errorText();
    q.reset();
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("Cannot search %1: %2").arg(m_def.fileName, failure));
    if (!found)
        return false;
    // A match whose key is not in the loaded keys is reported as not found.
    const int index = int(m_keys.indexOf(key));
    if (index < 0)
        return false;
    setPosition(index);
    m_eof = m_bof = false;
    return true;
}

void Table::setIndexName(const QString &name)
{
    // Setting the same name does nothing. On an open table the keys are reloaded at once, keeping
    // the current row where possible, and an unknown order name throws there. On a closed table
    // the order takes effect at open.
    if (m_indexName == name)
        return;
    m_indexName = name;
    if (m_state != State::Inactive) {
        m_keysStale = true;
        refreshKeysIfStale();
    }
}

void Table::setFilter(const QString &filter)
{
    m_filter = filter;
    // The keys reload only when the table is open and filtering is on. Otherwise the filter waits
    // for open or setFiltered(true).
    if (m_state != State::Inactive && m_filtered) {
        loadKeys();
        // Together with first(), this makes the first row current and drops any loaded row.
        m_index = -2;
        first();
    }
}

void Table::setFiltered(bool on)
{
    // Turning the filter on or off reloads an open table and moves it to the first row.
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_state != State::Inactive) {
        loadKeys();
        m_index = -2;
        first();
    }
}
