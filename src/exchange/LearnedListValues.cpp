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

void run(const QSqlDatabase &db, const QString &sql)
{
    SqliteStatement statement(db, sql);
    statement.step();
    if (!statement.isValid() || statement.failed())
        throw StoreError(statement.errorText());
}

} // namespace

LearnedListValues::LearnedListValues(TDataModule1 &dm, const QString &collection)
    : m_dm(dm)
    , m_db(SqliteStatement::handle(dm.database()))
    , m_collectionUtf8(collection.toUtf8())
{
    const QSqlDatabase db = dm.database();
    m_append = std::make_unique<SqliteStatement>(
        db, QStringLiteral("INSERT INTO \"Lists\" (\"Collection\", \"DataFieldNumber\", \"Values\") VALUES (?, ?, ?)"));
    if (!m_append->isValid())
        throw StoreError(m_append->errorText());

    SqliteStatement lists(db, QStringLiteral("SELECT \"DataFieldNumber\", \"Values\" FROM \"Lists\" WHERE "
                                             "\"Collection\" = ?"));
    lists.bind(0, collection);
    while (lists.step()) {
        const qint64 n = lists.integer(0);
        if (FieldCatalogue::isListField(int(n)) && !lists.isNull(1))
            remember(int(n), lists.textView(1).toString().toCaseFolded());
    }
    if (lists.failed())
        throw StoreError(lists.errorText());
}

LearnedListValues::~LearnedListValues()
{
    if (!m_remember)
        return;
    // The statement lets go of the table before it is dropped; a failure here leaves a table that
    // goes with the connection.
    m_remember.reset();
    SqliteStatement drop(m_dm.database(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
    drop.step();
}

bool LearnedListValues::remember(int dataFieldNumber, const QString &folded)
{
    Field &field = m_fields[size_t(dataFieldNumber)];
    if (field.inTable)
        return rememberInTable(dataFieldNumber, folded);
    if (field.held.contains(folded))
        return true;
    field.held.insert(folded);
    if (field.held.size() > HeldValues)
        moveToTable(field, dataFieldNumber);
    return false;
}

QByteArrayView LearnedListValues::utf8(QStringView text)
{
    // At most three bytes for a UTF-16 unit.
    if (m_utf8.size() < 3 * text.size())
        m_utf8.resize(3 * text.size());
    const char *const end = m_encoder.appendToBuffer(m_utf8.data(), text);
    return QByteArrayView(m_utf8.constData(), end - m_utf8.constData());
}

// Adds the folded value to the temporary table: true when it was there already.
bool LearnedListValues::rememberInTable(int dataFieldNumber, const QString &folded)
{
    const QByteArrayView text = utf8(folded);
    m_remember->reset();
    m_remember->bindInteger(0, dataFieldNumber);
    m_remember->bindStaticText(1, text.data(), text.size());
    m_remember->step();
    if (m_remember->failed())
        throw StoreError(m_remember->errorText());
    return sqlite3_changes(m_db) == 0;
}

void LearnedListValues::moveToTable(Field &field, int dataFieldNumber)
{
    if (!m_remember) {
        const QSqlDatabase db = m_dm.database();
        run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
        run(db, QStringLiteral("CREATE TABLE %1 (\"Field\" INTEGER, \"Folded\" TEXT, PRIMARY KEY (\"Field\", "
                               "\"Folded\")) WITHOUT ROWID")
                    .arg(KnownTable));
        m_remember = std::make_unique<SqliteStatement>(
            db, QStringLiteral("INSERT OR IGNORE INTO %1 (\"Field\", \"Folded\") VALUES (?, ?)").arg(KnownTable));
        if (!m_remember->isValid())
            throw StoreError(m_remember->errorText());
    }
    field.inTable = true;
    for (const QString &folded : std::as_const(field.held))
        rememberInTable(dataFieldNumber, folded);
    field.held = QSet<QString>();
}

bool LearnedListValues::learn(int dataFieldNumber, QStringView value, int row, const QString &heading, QString *error)
{
    Field &field = m_fields[size_t(dataFieldNumber)];
    if (value.isEmpty() || value == field.last)
        return true;
    // The texts keep their buffers from value to value: a value the list holds costs no allocation.
    field.last.setUnicode(value.data(), value.size());
    m_folded.setUnicode(value.data(), value.size());
    m_folded = std::move(m_folded).toCaseFolded();
    QString reason;
    try {
        if (remember(dataFieldNumber, m_folded))
            return true;
        const QByteArrayView text = utf8(field.last);
        m_append->reset();
        m_append->bindStaticText(0, m_collectionUtf8.constData(), m_collectionUtf8.size());
        m_append->bindInteger(1, dataFieldNumber);
        m_append->bindStaticText(2, text.constData(), text.size());
        m_append->step();
        if (!m_append->failed()) {
            ++m_learned;
            return true;
        }
        reason = m_append->errorText();
    } catch (const StoreError &e) {
        reason = e.text();
    }
    field.last.clear();
    *error = ItemImporter::conversionMessage(heading, row) + QStringLiteral("\n\n") + reason;
    return false;
}
