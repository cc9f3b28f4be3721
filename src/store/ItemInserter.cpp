// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ItemInserter.h"

#include "store/FieldCatalogue.h"
#include "store/Schema.h"
#include "store/StoreError.h"

namespace {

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

ItemInserter::ItemInserter(const QSqlDatabase &db, const QString &collection)
    : m_statement(db, insertStatement())
    , m_encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
    if (!m_statement.isValid())
        throw StoreError(
            QStringLiteral("Cannot add items to %1: %2").arg(Schema::collection().fileName, m_statement.errorText()));
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        const FieldCatalogue::EntryKind kind = FieldCatalogue::entryKind(n);
        if (kind == FieldCatalogue::EntryKind::Money || kind == FieldCatalogue::EntryKind::CheckBox)
            m_empty[size_t(slotOfField(n))].kind = Kind::Number;
    }
    m_slots = m_empty;
    setText(CollectionSlot, collection);
    m_empty[CollectionSlot] = m_slots[CollectionSlot];
    m_emptyTextsUsed = m_textsUsed;
}

ItemInserter::~ItemInserter() = default;

void ItemInserter::setText(int slot, QStringView text)
{
    Slot &s = m_slots[size_t(slot)];
    if (text.isEmpty()) {
        s.kind = Kind::Null;
        return;
    }
    // At most three bytes for a UTF-16 unit. Texts are placed by offset, so the buffer may move.
    const qsizetype needed = m_textsUsed + 3 * text.size();
    if (m_texts.size() < needed)
        m_texts.resize(qMax(needed, 2 * m_texts.size()));
    char *const begin = m_texts.data() + m_textsUsed;
    char *const end = m_encoder.appendToBuffer(begin, text);
    s.kind = Kind::Text;
    s.from = m_textsUsed;
    s.bytes = end - begin;
    m_textsUsed += s.bytes;
}

void ItemInserter::setNumber(int slot, qint64 value)
{
    Slot &s = m_slots[size_t(slot)];
    s.kind = Kind::Number;
    s.number = value;
}

void ItemInserter::clear()
{
    m_slots = m_empty;
    m_textsUsed = m_emptyTextsUsed;
}

void ItemInserter::fail()
{
    const QString reason = m_statement.errorText();
    m_statement.reset();
    clear();
    throw StoreError(QStringLiteral("Cannot add the row to %1: %2").arg(Schema::collection().fileName, reason));
}

void ItemInserter::insert()
{
    const char *const texts = m_texts.constData();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots[i];
        const int index = int(i);
        switch (s.kind) {
        case Kind::Null:
            m_statement.bindNull(index);
            break;
        case Kind::Number:
            m_statement.bindInteger(index, s.number);
            break;
        case Kind::Text:
            m_statement.bindStaticText(index, texts + s.from, s.bytes);
            break;
        }
    }
    // A value the database refused makes the step fail with its reason.
    m_statement.step();
    if (m_statement.failed())
        fail();
    m_statement.reset();
    clear();
}

bool ItemInserter::transactionLost() const
{
    return !m_statement.inTransaction();
}
