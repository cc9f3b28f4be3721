// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemEditor.h"

#include "collections/CollectionFilter.h"
#include "store/TDataModule1.h"
#include "store/Table.h"

// The editor keeps a reference to the data module's CollectionsTable, so the data module must
// outlive it. The constructor opens nothing; start() does that for Edit and NotesSearch.
ItemEditor::ItemEditor(TDataModule1 &dataModule, const QString &collection, ItemFormMode mode)
    : m_items(*dataModule.CollectionsTable)
    , m_collection(collection)
    , m_mode(mode)
{
}

ItemEditor::~ItemEditor()
{
    // Destroying the editor runs finish(), so the table is handed back even when the caller never
    // called finish(). A finish() already made leaves the optional empty, and resetting it again
    // does nothing.
    finish();
}

bool ItemEditor::ownsTable() const
{
    // Only these two modes borrow the table in start(). Add and EditOne return false, so start()
    // leaves the table as it is.
    return m_mode == ItemFormMode::Edit || m_mode == ItemFormMode::NotesSearch;
}

void ItemEditor::start()
{
    if (!ownsTable())
        return;
    // Given back at finish(), also when opening fails.
    m_borrowed.emplace(m_items);
    // The order, filter and filtered flag are all set before open(), so the table opens already
    // sorted by name over this collection.
    m_items.setIndexName(QStringLiteral("Name"));
    m_items.setFilter(CollectionFilter::of(m_collection));
    m_items.setFiltered(true);
    m_items.open();
}

void ItemEditor::finish()
{
    // This ends the borrow begun in start(), if there was one. For Add and EditOne the optional
    // was never filled, so nothing happens.
    m_borrowed.reset();
}

QString ItemEditor::caption()
{
    if (m_mode == ItemFormMode::Add)
        return QStringLiteral("Add ") + m_collection + QStringLiteral(" Items");
    // itemCount() is not const, so caption() cannot be either.
    return QStringLiteral("Edit %1 Collection (%2 Items)").arg(m_collection).arg(itemCount());
}

QString ItemEditor::hint() const
{
    if (m_mode == ItemFormMode::Add)
        return QStringLiteral("|Add new items to the ") + m_collection + QStringLiteral(" collection");
    return QStringLiteral("|Edit items in the ") + m_collection + QStringLiteral(" collection");
}

int ItemEditor::helpContext() const
{
    // Add gets 2001; every other mode, EditOne and NotesSearch included, gets 2002.
    return m_mode == ItemFormMode::Add ? 2001 : 2002;
}

int ItemEditor::itemCount()
{
    return m_items.isOpen() ? m_items.recordCount() : 0;
}

ItemRecord ItemEditor::currentItem() const
{
    // In Add mode the form starts from an empty record, wherever the table stands.
    if (m_mode == ItemFormMode::Add)
        return {};
    return ItemRecord::fromCurrentRow(m_items);
}

QString ItemEditor::currentName() const
{
    return m_items.isOpen() ? m_items.fieldText(QStringLiteral("Name")) : QString();
}

QString ItemEditor::missingRequiredField(const ItemRecord &record, const FieldLayoutTable &layout)
{
    // Only field 0 is checked. A name made only of blanks is not empty, so it passes.
    if (!record.text(0).isEmpty())
        return {};
    // The message uses the layout's label for field 0, so the field is named as this collection
    // shows it. A label "Title" gives "Title is a required field!".
    return layout[0].Label + QStringLiteral(" is a required field!");
}

void ItemEditor::save(const ItemRecord &record)
{
    if (m_mode == ItemFormMode::Add) {
        // One insert statement: it either stores the whole row or nothing.
        BorrowedTable items(m_items);
        items->open();
        items->insert();
        record.writeTo(m_items, m_collection);
        items->post();
        return;
    }
    // In the other modes the current row is edited in place. If any step throws, the edit is
    // cancelled so the table is back in browse state, and the error is passed on.
    try {
        m_items.edit();
        record.writeTo(m_items, m_collection);
        m_items.post();
    } catch (...) {
        m_items.cancel();
        throw;
    }
}

void ItemEditor::removeCurrent()
{
    m_items.remove();
}

void ItemEditor::first()
{
    m_items.first();
}

void ItemEditor::prior()
{
    m_items.prior();
}

void ItemEditor::next()
{
    m_items.next();
}

void ItemEditor::last()
{
    m_items.last();
}

bool ItemEditor::atStart() const
{
    // A closed table reports true from both atStart() and atEnd().
    return !m_items.isOpen() || m_items.bof();
}

bool ItemEditor::atEnd() const
{
    return !m_items.isOpen() || m_items.eof();
}
