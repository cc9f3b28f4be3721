// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/LearnedListValues.h"

#include "exchange/ItemImporter.h"
#include "store/FieldCatalogue.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <sqlite3.h>

namespace {

// The temporary table lives in the connection's temporary database, never in the user's file.
const QString KnownTable = QStringLiteral("temp.\"ImportKnownListValues\"");

// Steps the statement once and throws StoreError when it could not be prepared or its step failed;
// meant for statements whose result is not read.
void run(const QSqlDatabase &db, const QString &sql)
{
    SqliteStatement statement(db, sql);
    statement.step();
    if (!statement.isValid() || statement.failed())
        throw StoreError(statement.errorText());
}

// Throws at once when the SQL cannot be prepared, so a caller only ever keeps a statement that can
// run; the caller owns it and reuses it.
std::unique_ptr<SqliteStatement> prepare(const QSqlDatabase &db, const QString &sql)
{
    auto statement = std::make_unique<SqliteStatement>(db, sql);
    if (!statement->isValid())
        throw StoreError(statement->errorText());
    return statement;
}

} // namespace

LearnedListValues::LearnedListValues(TDataModule1 &dm, const QString &collection, qsizetype fingerprinted)
    : m_dm(dm)
    , m_db(SqliteStatement::handle(dm.database()))
    , m_collectionUtf8(collection.toUtf8())
    , m_fingerprints(fingerprinted)
{
    const QSqlDatabase db = dm.database();
    SqliteStatement last(db, QStringLiteral("SELECT max(rowid) FROM \"Lists\""));
    // A step that gives no row is an error only when the statement reports a failure; max() over
    // an empty table gives one row holding NULL, which is read as 0 below.
    if (!last.step() && last.failed())
        throw StoreError(last.errorText());
    m_lastRow = last.isNull(0) ? 0 : last.integer(0);
    // The highest rowid is kept so that add() can tell whether the rows it inserts took the
    // numbers right after it.
    m_readRow = prepare(db, QStringLiteral("SELECT \"DataFieldNumber\", \"Values\" FROM \"Lists\" WHERE rowid = ?"));

    // Every value the collection's lists already hold is noted, case-folded, with its rowid; rows
    // whose field is not a list field or whose value is NULL are skipped.
    SqliteStatement lists(db, QStringLiteral("SELECT rowid, \"DataFieldNumber\", \"Values\" FROM \"Lists\" WHERE "
                                             "\"Collection\" = ?"));
    lists.bind(0, collection);
    while (lists.step()) {
        const qint64 n = lists.integer(1);
        if (!FieldCatalogue::isListField(int(n)) || lists.isNull(2))
            continue;
        const QString folded = lists.textView(2).toString().toCaseFolded();
        note(int(n), folded, hashOf(int(n), folded), lists.integer(0));
    }
    if (lists.failed())
        throw StoreError(lists.errorText());
}

LearnedListValues::~LearnedListValues()
{
    // The temporary table exists only once makeTable() has run, which is also what sets
    // m_remember.
    if (!m_remember)
        return;
    // The statement lets go of the table before it is dropped; a failure here leaves a table that
    // goes with the connection.
    m_remember.reset();
    SqliteStatement drop(m_dm.database(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
    drop.step();
}

quint64 LearnedListValues::hashOf(int dataFieldNumber, const QString &folded)
{
    // The string hash, mixed once more so that every bit of it depends on every bit of the text.
    quint64 h = quint64(qHash(QStringView(folded), size_t(dataFieldNumber) * 0x9E3779B97F4A7C15ULL));
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

bool LearnedListValues::holds(int dataFieldNumber, const QString &folded, quint64 hash)
{
    Field &field = m_fields[size_t(dataFieldNumber)];
    // In a small field the hash only narrows the search: each held entry with that hash is
    // compared by its folded text, so two texts with the same hash are still told apart.
    if (!field.large) {
        for (auto i = field.held.constFind(hash); i != field.held.cend() && i.key() == hash; ++i) {
            if (i->folded == folded)
                return true;
        }
        return false;
    }
    // For a large field the fingerprints give candidate rows for the hash, and each candidate is
    // confirmed by reading its row from Lists.
    const auto holdsIt = [&](qint64 row) { return rowHolds(row, dataFieldNumber, folded); };
    if (m_fingerprints.find(hash, holdsIt))
        return true;
    // Beyond the fingerprints, asking the table also notes the value there.
    return m_remember && rememberInTable(dataFieldNumber, folded);
}

void LearnedListValues::note(int dataFieldNumber, const QString &folded, quint64 hash, qint64 row)
{
    Field &field = m_fields[size_t(dataFieldNumber)];
    if (field.large) {
        noteLarge(dataFieldNumber, folded, hash, row);
        return;
    }
    field.held.insert(hash, Held{folded, row});
    // Once a field holds more than HeldValues entries it turns large for good, and its values move
    // to the fingerprints or to the temporary table.
    if (field.held.size() > HeldValues)
        makeLarge(field, dataFieldNumber);
}

void LearnedListValues::noteLarge(int dataFieldNumber, const QString &folded, quint64 hash, qint64 row)
{
    // A value the fingerprints do not take goes to the temporary table, which is made on first
    // need.
    if (m_fingerprints.add(hash, row))
        return;
    makeTable();
    rememberInTable(dataFieldNumber, folded);
}

void LearnedListValues::makeLarge(Field &field, int dataFieldNumber)
{
    // Set first, so that from now on every note() for this field goes straight to noteLarge().
    field.large = true;
    for (auto i = field.held.cbegin(); i != field.held.cend(); ++i)
        noteLarge(dataFieldNumber, i->folded, i.key(), i->row);
    // Assigning an empty hash frees the entries rather than keeping their capacity.
    field.held = QMultiHash<quint64, Held>();
}

bool LearnedListValues::rowHolds(qint64 row, int dataFieldNumber, const QString &folded)
{
    // The result is true only when the row exists, belongs to the same field and its value folds
    // to the same text; a row of another field never matches, even with equal text.
    m_readRow->reset();
    m_readRow->bindInteger(0, row);
    bool holdsIt = false;
    if (m_readRow->step() && m_readRow->integer(0) == dataFieldNumber && !m_readRow->isNull(1)) {
        m_readFolded = m_readRow->textView(1).toString();
        holdsIt = std::move(m_readFolded).toCaseFolded() == folded;
    }
    if (m_readRow->failed())
        throw StoreError(m_readRow->errorText());
    // Reset again so that no step is left pending on the statement between calls.
    m_readRow->reset();
    return holdsIt;
}

QByteArrayView LearnedListValues::utf8(QStringView text)
{
    // At most three bytes for a UTF-16 unit.
    if (m_utf8.size() < 3 * text.size())
        m_utf8.resize(3 * text.size());
    // The buffer only grows; the returned view points into it and holds only until the next call.
    const char *const end = m_encoder.appendToBuffer(m_utf8.data(), text);
    return QByteArrayView(m_utf8.constData(), end - m_utf8.constData());
}

bool LearnedListValues::rememberInTable(int dataFieldNumber, const QString &folded)
{
    const QByteArrayView text = utf8(folded);
    m_remember->reset();
    m_remember->bindInteger(0, dataFieldNumber);
    m_remember->bindStaticText(1, text.data(), text.size());
    m_remember->step();
    if (m_remember->failed())
        throw StoreError(m_remember->errorText());
    // INSERT OR IGNORE changes nothing when the (Field, Folded) key is already there, so no change
    // means the value was already held and a change means it has just been noted. Asking twice for
    // the same folded text of one field gives false, then true.
    return sqlite3_changes(m_db) == 0;
}

void LearnedListValues::makeTable()
{
    if (m_remember)
        return;
    const QSqlDatabase db = m_dm.database();
    // A table left by an earlier instance whose drop failed is dropped first, so values from
    // another import cannot count as held.
    run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
    run(db, QStringLiteral("CREATE TABLE %1 (\"Field\" INTEGER, \"Folded\" TEXT, PRIMARY KEY (\"Field\", "
                           "\"Folded\")) WITHOUT ROWID")
                .arg(KnownTable));
    m_remember =
        prepare(db, QStringLiteral("INSERT OR IGNORE INTO %1 (\"Field\", \"Folded\") VALUES (?, ?)").arg(KnownTable));
}

void LearnedListValues::Value::set(int dataFieldNumber, QStringView value)
{
    // The texts keep their buffers from value to value.
    text.setUnicode(value.data(), value.size());
    // The folded text starts as a copy of the value and is then folded; the hash is taken of the
    // folded text, as in the constructor, so the same text in any letter case hashes alike.
    folded.setUnicode(value.data(), value.size());
    folded = std::move(folded).toCaseFolded();
    hash = hashOf(dataFieldNumber, folded);
}

void LearnedListValues::Met::note(int dataFieldNumber, Value &value)
{
    QSet<QString> &met = m_fields[size_t(dataFieldNumber)];
    // A value is known only when an earlier row read in this pass brought the same folded value to
    // this field; after HeldValues different values no more are added, so later new values stay
    // unknown and go through learn()'s full check.
    value.known = met.contains(value.folded);
    if (!value.known && met.size() < HeldValues)
        met.insert(value.folded);
}

bool LearnedListValues::learn(int dataFieldNumber, const Value &value, int row, const QString &heading, QString *error)
{
    // Empty values are never learned, and a value already met on the reading thread needs no check
    // against the store.
    if (value.text.isEmpty() || value.known)
        return true;
    // A second value of the same field in one row is compared with the first once that is stored.
    for (int i = 0; i < m_pendingCount; ++i) {
        if (m_pending[size_t(i)].dataFieldNumber == dataFieldNumber && !add(error))
            return false;
    }
    try {
        // A failure while reading the store becomes a conversion message for this row and column,
        // with the store's reason after it.
        if (holds(dataFieldNumber, value.folded, value.hash))
            return true;
    } catch (const StoreError &e) {
        *error = ItemImporter::conversionMessage(heading, row) + QStringLiteral("\n\n") + e.text();
        return false;
    }
    Pending &pending = m_pending[size_t(m_pendingCount++)];
    // Pending texts sit end to end in one buffer: the first at offset 0, each next one right after
    // the bytes of the one before. A first value of 5 bytes takes offsets 0 to 4, so the second
    // starts at 5.
    const qsizetype used =
        m_pendingCount == 1 ? 0
                            : m_pending[size_t(m_pendingCount - 2)].from + m_pending[size_t(m_pendingCount - 2)].bytes;
    // At most three bytes for a UTF-16 unit. Texts are placed by offset, so the buffer may move.
    const qsizetype length = value.text.size();
    // The buffer grows to at least twice its size; an empty buffer and a 4-unit value give 12
    // bytes.
    if (m_pendingUtf8.size() < used + 3 * length)
        m_pendingUtf8.resize(qMax(used + 3 * length, 2 * m_pendingUtf8.size()));
    char *const begin = m_pendingUtf8.data() + used;
    pending.dataFieldNumber = dataFieldNumber;
    pending.from = used;
    pending.bytes = m_encoder.appendToBuffer(begin, value.text) - begin;
    pending.folded = value.folded;
    pending.hash = value.hash;
    pending.row = row;
    // Only a pointer to the heading is kept, so the heading must outlive the call to add() that
    // may report this value.
    pending.heading = &heading;
    return true;
}

SqliteStatement &LearnedListValues::appendStatement(int rows)
{
    // One statement per count of rows, prepared on first use and kept, with one group of three
    // parameters for each row.
    std::unique_ptr<SqliteStatement> &statement = m_append[size_t(rows)];
    if (!statement) {
        QString sql =
            QStringLiteral("INSERT INTO \"Lists\" (\"Collection\", \"DataFieldNumber\", \"Values\") VALUES (?, ?, ?)");
        for (int i = 1; i < rows; ++i)
            sql += QStringLiteral(", (?, ?, ?)");
        statement = prepare(m_dm.database(), sql);
    }
    return *statement;
}

// Parameters first to first + 2 get the collection, the field number and the value's UTF-8 bytes
// taken from the shared pending buffer, which must not change between binding and the step.
void LearnedListValues::bind(SqliteStatement &append, int first, const Pending &value) const
{
    append.bindStaticText(first, m_collectionUtf8.constData(), m_collectionUtf8.size());
    append.bindInteger(first + 1, value.dataFieldNumber);
    append.bindStaticText(first + 2, m_pendingUtf8.constData() + value.from, value.bytes);
}

QString LearnedListValues::refusal(const Pending &value, const QString &reason) const
{
    return ItemImporter::conversionMessage(*value.heading, value.row) + QStringLiteral("\n\n") + reason;
}

bool LearnedListValues::add(QString *error)
{
    if (m_pendingCount == 0)
        return true;
    // All pending values go in with a single insert.
    const int rows = m_pendingCount;
    try {
        SqliteStatement &append = appendStatement(rows);
        append.reset();
        for (int i = 0; i < rows; ++i)
            bind(append, 3 * i, m_pending[size_t(i)]);
        append.step();
        if (append.failed()) {
            // The insert is taken back whole; one value at a time finds the value refused.
            append.reset();
            return addOneByOne(error);
        }
        append.reset();
        // New rows take the numbers after the highest one, in order; when they have not (a
        // trigger has added rows), their values are noted without their rows.
        const qint64 last = sqlite3_last_insert_rowid(m_db);
        // With m_lastRow at 100 and 3 rows, a last rowid of 103 means the rows are 101, 102 and
        // 103, and each value is noted with its row; any other last rowid notes them with 0.
        const bool inOrder = last == m_lastRow + rows;
        m_lastRow = qMax(m_lastRow, last);
        m_learned += rows;
        m_pendingCount = 0;
        for (int i = 0; i < rows; ++i) {
            const Pending &p = m_pending[size_t(i)];
            note(p.dataFieldNumber, p.folded, p.hash, inOrder ? last - rows + 1 + i : 0);
        }
    } catch (const StoreError &e) {
        *error = refusal(m_pending[0], e.text());
        m_pendingCount = 0;
        return false;
    }
    return true;
}

bool LearnedListValues::addOneByOne(QString *error)
{
    const int rows = m_pendingCount;
    // Pending values are dropped before the inserts, so after a refusal none stays pending; values
    // inserted before the refused one stay in Lists and are noted.
    m_pendingCount = 0;
    SqliteStatement &append = appendStatement(1);
    for (int i = 0; i < rows; ++i) {
        const Pending &p = m_pending[size_t(i)];
        append.reset();
        bind(append, 0, p);
        append.step();
        if (append.failed()) {
            *error = refusal(p, append.errorText());
            append.reset();
            return false;
        }
        append.reset();
        const qint64 last = sqlite3_last_insert_rowid(m_db);
        m_lastRow = qMax(m_lastRow, last);
        ++m_learned;
        // Each value is noted with the rowid its own insert got, without the order check that the
        // batched insert needs.
        note(p.dataFieldNumber, p.folded, p.hash, last);
    }
    return true;
}
