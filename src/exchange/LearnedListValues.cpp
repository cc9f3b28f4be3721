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
    , m_collection(collection)
    , m_collectionUtf8(collection.toUtf8())
{
    const QSqlDatabase db = dm.database();
    run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
    run(db, QStringLiteral("CREATE TABLE %1 (\"Field\" INTEGER, \"Folded\" TEXT, PRIMARY KEY (\"Field\", \"Folded\")) "
                           "WITHOUT ROWID")
                .arg(KnownTable));
    m_remember = std::make_unique<SqliteStatement>(
        db, QStringLiteral("INSERT OR IGNORE INTO %1 (\"Field\", \"Folded\") VALUES (?, ?)").arg(KnownTable));
    m_append = std::make_unique<SqliteStatement>(
        db, QStringLiteral("INSERT INTO \"Lists\" (\"Collection\", \"DataFieldNumber\", \"Values\") VALUES (?, ?, ?)"));
    if (!m_remember->isValid() || !m_append->isValid())
        throw StoreError(m_remember->isValid() ? m_append->errorText() : m_remember->errorText());

    SqliteStatement lists(db, QStringLiteral("SELECT \"DataFieldNumber\", \"Values\" FROM \"Lists\" WHERE "
                                             "\"Collection\" = ?"));
    lists.bind(0, collection);
    QString reason;
    while (lists.step()) {
        const qint64 n = lists.integer(0);
        if (!FieldCatalogue::isListField(int(n)) || lists.isNull(1))
            continue;
        isKnown(int(n), lists.textView(1), &reason);
        if (!reason.isEmpty())
            throw StoreError(reason);
    }
    if (lists.failed())
        throw StoreError(lists.errorText());
}

LearnedListValues::~LearnedListValues()
{
    // The statements let go of the table before it is dropped; a failure here leaves a table that
    // goes with the connection.
    m_remember.reset();
    m_append.reset();
    SqliteStatement drop(m_dm.database(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(KnownTable));
    drop.step();
}

// Adds the case-folded value to the temporary table: true when it was there already.
bool LearnedListValues::isKnown(int dataFieldNumber, QStringView value, QString *reason)
{
    const QByteArray folded = value.toString().toCaseFolded().toUtf8();
    m_remember->reset();
    m_remember->bindInteger(0, dataFieldNumber);
    m_remember->bindStaticText(1, folded.constData(), folded.size());
    m_remember->step();
    if (m_remember->failed()) {
        *reason = m_remember->errorText();
        return true;
    }
    return sqlite3_changes(SqliteStatement::handle(m_dm.database())) == 0;
}

bool LearnedListValues::learn(int dataFieldNumber, QStringView value, int row, const QString &heading, QString *error)
{
    if (value.isEmpty())
        return true;
    QString &last = m_last[size_t(dataFieldNumber)];
    if (value == last)
        return true;
    last = value.toString();
    QString reason;
    if (!isKnown(dataFieldNumber, value, &reason)) {
        const QByteArray text = last.toUtf8();
        m_append->reset();
        m_append->bindStaticText(0, m_collectionUtf8.constData(), m_collectionUtf8.size());
        m_append->bindInteger(1, dataFieldNumber);
        m_append->bindStaticText(2, text.constData(), text.size());
        m_append->step();
        if (m_append->failed())
            reason = m_append->errorText();
        else
            ++m_learned;
    }
    if (reason.isEmpty())
        return true;
    last.clear();
    *error = ItemImporter::conversionMessage(heading, row) + QStringLiteral("\n\n") + reason;
    return false;
}
