// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ItemInserter.h"

#include "store/FieldCatalogue.h"
#include "store/Schema.h"
#include "store/StoreError.h"

namespace {

// Columns are listed in slot order: Name at 0, Collection at 1, fields 1 to 45 at slots 2 to 46,
// Notes at 47. The i-th placeholder therefore binds slot i. Field 0 is Name, so the loop starts at
// 1.
QString insertStatement()
{
    QStringList columns(ItemInserter::SlotCount);
    columns[ItemInserter::NameSlot] = QStringLiteral("Name");
    columns[ItemInserter::CollectionSlot] = QStringLiteral("Collection");
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n)
        columns[ItemInserter::slotOfField(n)] = FieldCatalogue::column(n);
    columns[ItemInserter::NotesSlot] = QStringLiteral("Notes");
    for (QString &column : columns)
        column = Schema::quoted(column);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Schema::quoted(Schema::collection().name), columns.join(u", "),
             QStringList(ItemInserter::SlotCount, QStringLiteral("?")).join(u", "));
}

} // namespace

// The collection name is encoded once. The member's bytes stay valid for bindStaticText on every
// insert.
ItemInserter::ItemInserter(const QSqlDatabase &db, const QString &collection)
    : m_statement(db, insertStatement())
    , m_collection(collection.toUtf8())
{
    if (!m_statement.isValid())
        throw StoreError(
            QStringLiteral("Cannot add items to %1: %2").arg(Schema::collection().fileName, m_statement.errorText()));
}

ItemInserter::~ItemInserter() = default;

// The reason is read before the reset, and the reset leaves the statement ready for another insert
// if the caller goes on.
void ItemInserter::fail()
{
    const QString reason = m_statement.errorText();
    m_statement.reset();
    throw StoreError(QStringLiteral("Cannot add the row to %1: %2").arg(Schema::collection().fileName, reason));
}

void ItemInserter::insert(const ItemRow &item)
{
    // Text slots are offsets into this one buffer, so the item must stay unchanged until the step
    // below.
    const char *const texts = item.texts();
    for (int i = 0; i < SlotCount; ++i) {
        // The collection slot ignores the item's own value; every row gets the inserter's
        // collection.
        if (i == CollectionSlot) {
            m_statement.bindStaticText(i, m_collection.constData(), m_collection.size());
            continue;
        }
        const ItemRow::Slot &s = item.slot(i);
        switch (s.kind) {
        case ItemRow::Kind::Null:
            m_statement.bindNull(i);
            break;
        case ItemRow::Kind::Number:
            m_statement.bindInteger(i, s.number);
            break;
        case ItemRow::Kind::Text:
            m_statement.bindStaticText(i, texts + s.from, s.bytes);
            break;
        }
    }
    // A value the database refused makes the step fail with its reason.
    m_statement.step();
    if (m_statement.failed())
        fail();
    // Every slot is bound again on each call, so no value carries over from the previous item
    // after this reset.
    m_statement.reset();
}

bool ItemInserter::transactionLost() const
{
    return !m_statement.inTransaction();
}
