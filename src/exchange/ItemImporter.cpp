// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ItemImporter.h"

#include "common/StatusSink.h"
#include "common/TextHelpers.h"
#include "exchange/EntryCatalogue.h"
#include "exchange/ImportAlterations.h"
#include "exchange/ImportValues.h"
#include "exchange/LearnedListValues.h"
#include "exchange/RowReadAhead.h"
#include "store/FieldCatalogue.h"
#include "store/ItemInserter.h"
#include "store/ItemRow.h"
#include "store/MoneyParser.h"
#include "store/PageCacheScope.h"
#include "store/RollbackJournalScope.h"
#include "store/ScopedTransaction.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

// What one column feeds, worked out once for all rows.
struct ItemImporter::Target
{
    enum class Kind { Name, Text, List, Money, YesNo, Notes };
    Kind kind = Kind::Text;
    int column = 0;          // index of the value in a row
    int slot = 0;            // ItemInserter slot
    int length = 0;          // characters kept, for texts
    int dataFieldNumber = 0; // for list fields
    QString heading;
};

namespace {

// The page cache of an import's connection: room for the hot pages of the indexes of some hundred
// thousand items; what a larger one holds counts in the memory of the import.
constexpr int ImportCacheKiB = 2 * 1024;

// The row's value for a column; a row too short for it has the empty text there.
QStringView valueOf(const QStringList &values, int column)
{
    return column < values.size() ? QStringView(values.at(column)) : QStringView();
}

} // namespace

ItemImporter::ItemImporter(TDataModule1 &dm, const QString &collection)
    : m_dm(dm)
    , m_collection(collection)
{
}

QString ItemImporter::missingMessage(const QString &heading, int row)
{
    return QStringLiteral("Missing ") + heading + QStringLiteral(" in Row ") + QString::number(row);
}

QString ItemImporter::conversionMessage(const QString &heading, int row)
{
    return QStringLiteral("Conversion Error in Row ") + QString::number(row) + QStringLiteral(", Column ") + heading;
}

QList<ItemImporter::Target> ItemImporter::targets() const
{
    using FieldCatalogue::EntryKind;
    QList<Target> targets;
    for (int k = 0; k < m_columns.size(); ++k) {
        const int position = m_columns.at(k).position;
        if (!EntryCatalogue::isTarget(position))
            continue;
        Target t;
        t.column = k;
        t.heading = m_columns.at(k).heading;
        if (position == EntryCatalogue::NotesPosition) {
            t.kind = Target::Kind::Notes;
            t.slot = ItemInserter::NotesSlot;
            targets.append(t);
            continue;
        }
        t.slot = ItemInserter::slotOfField(position);
        t.length = FieldCatalogue::maxLength(position);
        t.dataFieldNumber = position;
        switch (FieldCatalogue::entryKind(position)) {
        case EntryKind::Money:
            t.kind = Target::Kind::Money;
            break;
        case EntryKind::CheckBox:
            t.kind = Target::Kind::YesNo;
            break;
        case EntryKind::DropDown:
            t.kind = Target::Kind::List;
            break;
        case EntryKind::Text:
        case EntryKind::Measure:
            t.kind = position == 0 ? Target::Kind::Name : Target::Kind::Text;
            break;
        }
        targets.append(t);
    }
    return targets;
}

struct ItemImporter::Checked
{
    QList<Target> targets;
    MoneyParser currency;
};

void ItemImporter::findAlterations(int row, const QStringList &values, ImportAlterations *alterations) const
{
    if (!m_checked)
        m_checked = std::make_shared<const Checked>(Checked{targets(), MoneyParser()});
    if (values.size() < m_columns.size())
        alterations->add(ImportAlterations::Kind::FilledByDefault, row);
    const MoneyParser &currency = m_checked->currency;
    for (const Target &t : m_checked->targets) {
        const QStringView value = valueOf(values, t.column);
        switch (t.kind) {
        case Target::Kind::Name:
        case Target::Kind::List:
        case Target::Kind::Text:
            if (ImportValues::cut(value, t.length).size() < value.size())
                alterations->add(ImportAlterations::Kind::Cut, row);
            break;
        case Target::Kind::Money:
            if (ImportValues::readsAsZero(value, &currency))
                alterations->add(ImportAlterations::Kind::ReadAsZero, row);
            break;
        case Target::Kind::YesNo:
        case Target::Kind::Notes:
            break;
        }
    }
}

bool ItemImporter::hasNameColumn(const QList<Target> &targets, QString *error)
{
    for (const Target &t : targets) {
        if (t.kind == Target::Kind::Name)
            return true;
    }
    *error = QStringLiteral("No column is assigned to the Name field, which every item needs.");
    return false;
}

QString ItemImporter::checkRow(const QList<Target> &targets, int row, const QStringList &values,
                               const MoneyParser &currency)
{
    for (const Target &t : targets) {
        const QStringView value = valueOf(values, t.column);
        if (t.kind == Target::Kind::Name && value.isEmpty())
            return missingMessage(t.heading, row);
        if (t.kind == Target::Kind::Money && !ImportValues::money(value, &currency))
            return conversionMessage(t.heading, row);
    }
    return {};
}

ImportResult ItemImporter::run(const RowSource &rows)
{
    ImportResult result;
    if (!hasNameColumn(targets(), &result.error))
        return result;
    ShowStatus(QStringLiteral("Validating data"));
    if (!check(rows, &result.error)) {
        result.rowMessage = true;
        return result;
    }
    return write(rows);
}

bool ItemImporter::check(const RowSource &rows, QString *error)
{
    error->clear();
    const QList<Target> targets = this->targets();
    if (!hasNameColumn(targets, error))
        return false;
    const MoneyParser currency;
    rows([&](int row, const QStringList &values) {
        if (m_progress)
            m_progress(Pass::Checking, row);
        *error = checkRow(targets, row, values, currency);
        return error->isEmpty();
    });
    return error->isEmpty();
}

ImportResult ItemImporter::write(const RowSource &rows)
{
    return writeRows(rows, false, {});
}

ImportResult ItemImporter::checkAndWrite(const RowSource &rows, const std::function<QString()> &lastCheck)
{
    ShowStatus(QStringLiteral("Validating data"));
    return writeRows(rows, true, lastCheck);
}

// A row as the reading thread works it out for the writing: the item's values, the values of its
// list fields, and what fails the row.
struct ItemImporter::PreparedRow
{
    struct ListValue
    {
        int target = 0; // index in the targets
        LearnedListValues::Value value;
    };

    int number = 0;
    ItemRow item;
    std::vector<ListValue> lists; // the first listCount hold this row's values
    int listCount = 0;
    QString failure;   // why the row cannot be taken: a missing name or an amount that cannot be read
    bool undo = false; // the failure fails the row's check: nothing may stay
};

void ItemImporter::prepare(const QList<Target> &targets, bool checking, const MoneyParser &currency,
                           LearnedListValues::Met &met, int row, const QStringList &values, PreparedRow &prepared)
{
    prepared.number = row;
    prepared.item.clear();
    prepared.listCount = 0;
    prepared.failure.clear();
    prepared.undo = false;
    for (int k = 0; k < targets.size(); ++k) {
        const Target &t = targets.at(k);
        const QStringView value = valueOf(values, t.column);
        switch (t.kind) {
        case Target::Kind::Name:
            // Checking as the row is written finds what the checking pass would, in the same order.
            if (checking && value.isEmpty()) {
                prepared.failure = missingMessage(t.heading, row);
                prepared.undo = true;
                return;
            }
            prepared.item.setText(t.slot, ImportValues::cut(value, t.length));
            break;
        case Target::Kind::List: {
            const QStringView text = ImportValues::cut(value, t.length);
            prepared.item.setText(t.slot, text);
            if (text.isEmpty())
                break;
            if (prepared.listCount == int(prepared.lists.size()))
                prepared.lists.emplace_back();
            PreparedRow::ListValue &list = prepared.lists[size_t(prepared.listCount++)];
            list.target = k;
            list.value.set(t.dataFieldNumber, text);
            met.note(t.dataFieldNumber, list.value);
            break;
        }
        case Target::Kind::Text:
            prepared.item.setText(t.slot, ImportValues::cut(value, t.length));
            break;
        case Target::Kind::Money: {
            const std::optional<Money> amount = ImportValues::money(value, &currency);
            if (!amount) {
                // An amount that cannot be read fails the row's check.
                prepared.failure = conversionMessage(t.heading, row);
                prepared.undo = checking;
                return;
            }
            prepared.item.setNumber(t.slot, amount->units());
            break;
        }
        case Target::Kind::YesNo:
            prepared.item.setNumber(t.slot, ImportValues::yesNo(value) ? 1 : 0);
            break;
        case Target::Kind::Notes:
            prepared.item.setText(t.slot, value);
            break;
        }
    }
}

ImportResult ItemImporter::writeRows(const RowSource &rows, bool checking, const std::function<QString()> &lastCheck)
{
    ImportResult result;
    const QList<Target> targets = this->targets();
    if (!hasNameColumn(targets, &result.error))
        return result;
    const MoneyParser currency;
    QString failure;
    bool rowMessage = false; // the failure is a message about a row's data
    bool undo = false;       // a row failed its check: nothing may stay
    try {
        // The cache the inserts need holds the indexes' pages; a larger one only grows memory
        // with the size of the file.
        const PageCacheScope cache(m_dm.database(), ImportCacheKiB);
        // A large import into a small database writes its pages once, into the file.
        const RollbackJournalScope journal(m_dm.database(), m_sourceBytes);
        ScopedTransaction transaction(m_dm.database());
        LearnedListValues learned(m_dm, m_collection);
        ItemInserter item(m_dm.database(), m_collection);

        // The file is read, and its rows worked out, a few batches ahead of the writing, on a
        // thread of its own.
        LearnedListValues::Met met; // on the reading thread
        const auto prepareRow = [&](int row, const QStringList &values, PreparedRow &prepared) {
            prepare(targets, checking, currency, met, row, values, prepared);
        };
        const auto writeRow = [&](const PreparedRow &prepared, const PreparedRow *next) {
            const int row = prepared.number;
            // What the next row's list values will look at is fetched while this row is written.
            for (int i = 0; next && i < next->listCount; ++i)
                learned.expect(next->lists[size_t(i)].value);
            if (m_progress)
                m_progress(Pass::Writing, row);
            if (row % 10 == 0)
                ShowStatus(QStringLiteral("Importing row ") + QString::number(row));
            for (int i = 0; i < prepared.listCount; ++i) {
                const PreparedRow::ListValue &list = prepared.lists[size_t(i)];
                const Target &t = targets.at(list.target);
                if (!learned.learn(t.dataFieldNumber, list.value, row, t.heading, &failure)) {
                    rowMessage = true;
                    return false;
                }
            }
            if (!prepared.failure.isEmpty()) {
                failure = prepared.failure;
                undo = prepared.undo;
                rowMessage = true;
                return false;
            }
            // The row's new list values are stored before its item; a value the database refuses
            // stops the pass as a refused row does.
            if (!learned.add(&failure)) {
                rowMessage = true;
                return false;
            }
            try {
                item.insert(prepared.item);
            } catch (const StoreError &e) {
                failure = QStringLiteral("Row %1 could not be added to the collection: %2").arg(row).arg(e.text());
                return false;
            }
            ++result.rowsWritten;
            return true;
        };
        RowReadAhead::forEachPrepared<PreparedRow>(rows, prepareRow, writeRow);

        // A row the database refused has stopped the pass: its reason stands, whatever the last check says.
        if (failure.isEmpty() && checking && lastCheck) {
            failure = lastCheck();
            undo = !failure.isEmpty();
        }
        if (undo) {
            // Leaving the scope rolls back every row of this pass.
            result.rowsWritten = 0;
            result.error = failure;
            result.rowMessage = rowMessage;
            return result;
        }
        if (item.transactionLost())
            throw StoreError(QStringLiteral("The database has taken back the whole import after that failure."));
        transaction.commit();
    } catch (const StoreError &e) {
        // The transaction could not be opened or kept: nothing of this pass stays.
        result.rowsWritten = 0;
        result.error = (failure.isEmpty() ? QString() : failure + QStringLiteral("\n\n")) + e.text() +
                       QStringLiteral("\n\nNo row has been added.");
        return result;
    }
    result.ok = failure.isEmpty();
    result.error = failure;
    result.rowMessage = rowMessage;
    if (!result.ok && result.rowsWritten > 0)
        result.error += QStringLiteral("\n\n%1 rows have been added.").arg(result.rowsWritten);
    else if (!result.ok && !rowMessage)
        result.error += QStringLiteral("\n\nNo row has been added.");
    return result;
}
