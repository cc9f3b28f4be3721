#include "store/ItemInserter.h"

#include "store/FieldCatalogue.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QStringEncoder>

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
{
    if (!m_statement.isValid())
        throw StoreError(
            QStringLiteral("Cannot add items to %1: %2").arg(Schema::collection().fileName, m_statement.errorText()));
    m_empty[CollectionSlot] = {Kind::Text, collection, 0};
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        const FieldCatalogue::EntryKind kind = FieldCatalogue::entryKind(n);
        if (kind == FieldCatalogue::EntryKind::Money || kind == FieldCatalogue::EntryKind::CheckBox)
            m_empty[size_t(slotOfField(n))] = {Kind::Number, QString(), 0};
    }
    m_slots = m_empty;
}

ItemInserter::~ItemInserter() = default;

void ItemInserter::setText(int slot, const QString &text)
{
    Slot &s = m_slots[size_t(slot)];
    s.kind = text.isEmpty() ? Kind::Null : Kind::Text;
    s.text = text;
}

void ItemInserter::setNumber(int slot, qint64 value)
{
    Slot &s = m_slots[size_t(slot)];
    s.kind = Kind::Number;
    s.number = value;
}

void ItemInserter::clear()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].kind = m_empty[i].kind;
        m_slots[i].number = m_empty[i].number;
        if (m_empty[i].kind == Kind::Text)
            m_slots[i].text = m_empty[i].text;
    }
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
    // All texts go into one buffer first, so that it no longer moves when they are bound.
    qsizetype space = 0;
    for (const Slot &s : m_slots) {
        if (s.kind == Kind::Text)
            space += s.text.size() * 3;
    }
    if (m_buffer.size() < space)
        m_buffer.resize(space);
    std::array<std::pair<qsizetype, qsizetype>, SlotCount> spans{};
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *const start = m_buffer.data();
    char *out = start;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].kind != Kind::Text)
            continue;
        char *const begin = out;
        out = encoder.appendToBuffer(out, m_slots[i].text);
        spans[i] = {begin - start, out - begin};
    }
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
            m_statement.bindStaticText(index, start + spans[i].first, spans[i].second);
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
