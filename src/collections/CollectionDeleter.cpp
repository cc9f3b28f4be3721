// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionDeleter.h"

#include "collections/CollectionFilter.h"
#include "store/BorrowedQuery.h"
#include "store/BorrowedTable.h"
#include "store/ScopedTransaction.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <optional>

// Counts the rows of the item table under the filter from CollectionFilter; any row at all counts
// as holding items.
bool CollectionDeleter::hasItems(TDataModule1 &dm, const QString &name)
{
    BorrowedTable items(*dm.CollectionsTable);
    // The item table's filter ignores letter case.
    items->setFilter(CollectionFilter::of(name));
    items->setFiltered(true);
    items->open();
    return items->recordCount() > 0;
}

DeleteResult CollectionDeleter::remove(TDataModule1 &dm, const QString &name)
{
    DeleteResult result;
    // The check for items and the delete run in one transaction, so that no other program can add
    // an item to the collection in between.
    std::optional<ScopedTransaction> whole;
    // If the items cannot be counted, the outcome stays Failed and nothing is deleted.
    try {
        whole.emplace(dm.database());
        if (hasItems(dm, name)) {
            result.outcome = DeleteResult::Outcome::HasItems;
            result.message =
                QStringLiteral("Cannot delete ") + name + QStringLiteral("\n\nThe collection contains items");
            return result;
        }
    } catch (const StoreError &e) {
        result.message = QStringLiteral("Could not find out whether the collection %1 holds items, so it was not "
                                        "deleted.\n\n%2")
                             .arg(name, e.text());
        return result;
    }

    try {
        ScopedTransaction transaction(dm.database());
        BorrowedTable types(*dm.CollTypesTable);
        types->open();
        // If no row of the collection table has the name, the result is Failed with a message.
        if (!types->locate(QStringLiteral("CollectionName"), name, true)) {
            result.message = QStringLiteral("There is no collection named %1 to delete.").arg(name);
            return result;
        }
        types->remove();
        // The table is given back before the field setup query is borrowed and run.
        types.giveBack();
        BorrowedQuery q(*dm.FieldSetupQuery);
        q->setSql({QStringLiteral("Delete From FieldSetup Where Collection = :CollName")});
        q->prepare();
        q->setParamText(QStringLiteral("CollName"), name);
        q->execSql();
        transaction.commit();
        // The outer transaction covers both the item check and the delete, and is committed last.
        whole->commit();
    } catch (const StoreError &e) {
        result.message =
            QStringLiteral("The collection %1 could not be deleted; nothing was changed.\n\n%2").arg(name, e.text());
        return result;
    }
    result.outcome = DeleteResult::Outcome::Deleted;
    return result;
}
