// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/FieldSetupSaver.h"

#include "collections/CollectionFilter.h"
#include "store/BorrowedTable.h"
#include "store/ScopedTransaction.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

// The transaction is created before the table is borrowed, so the table is destroyed first on
// every way out. The early return and the catch both leave without reaching commit().
SaveResult FieldSetupSaver::save(TDataModule1 &dm, const QString &collection, const FieldLayoutTable &layout)
{
    SaveResult result;
    try {
        ScopedTransaction transaction(dm.database());
        BorrowedTable setup(*dm.FieldSetupTable);
        // The filter limits the rows to this collection, so locate by DataFieldNumber finds only
        // this collection's row for field n.
        setup->setFilter(CollectionFilter::of(collection));
        setup->setFiltered(true);
        setup->open();
        // Every field from 0 to FieldCount - 1 is looked up and written, one edit/post pair per
        // row, before anything is committed.
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
            if (!setup->locate(QStringLiteral("DataFieldNumber"), n)) {
                result.error = QStringLiteral("The field setup of %1 has no row for field %2 (%3), so the layout "
                                              "was not saved. No field was changed.")
                                   .arg(collection)
                                   .arg(n)
                                   .arg(FieldCatalogue::column(n));
                return result;
            }
            const FieldLayoutEntry &entry = layout[size_t(n)];
            setup->edit();
            setup->setFieldText(QStringLiteral("DataFieldLabel"), entry.Label);
            setup->setFieldInt(QStringLiteral("LeftPosition"), entry.LeftPosition);
            setup->setFieldInt(QStringLiteral("TopPosition"), entry.TopPosition);
            setup->setFieldBool(QStringLiteral("IsVisible"), entry.IsVisible);
            setup->post();
        }
        // The borrowed table is handed back before commit() is called.
        setup.giveBack();
        transaction.commit();
    } catch (const StoreError &e) {
        result.error = QStringLiteral("The field layout of %1 could not be saved; no field was changed.\n\n%2")
                           .arg(collection, e.text());
        return result;
    }
    // ok becomes true only after commit() has returned without throwing.
    result.ok = true;
    return result;
}
