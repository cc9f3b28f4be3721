// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionsStore.h"

#include "store/BorrowedTable.h"
#include "store/OptionValues.h"
#include "store/ScopedTransaction.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"

// Writes the options row first, gives the table back, then writes the backup values, and commits
// only after all of these succeed.
void OptionsStore::save(TDataModule1 &dm, const SysConfigRecord &options)
{
    ScopedTransaction transaction(dm.database()); // the row and the backup values together
    BorrowedTable table(*dm.OptionsTable);        // giving it back drops a row that could not be saved
    table->open();
    // An empty table gets its first row; otherwise the row the table is on after open is edited in
    // place.
    if (table->isEmpty())
        table->insert();
    else
        table->edit();
    table->setFieldText(QStringLiteral("BackgroundPicture"), options.BackgroundPicture);
    table->setFieldText(QStringLiteral("ReportTitle"), options.ReportTitle);
    table->setFieldBool(QStringLiteral("Centered"), options.Centered);
    table->setFieldText(QStringLiteral("PicturesDirectory"), options.PicturesDirectory);
    table->setFieldBool(QStringLiteral("AutoClear"), options.AutoClear);
    table->setFieldText(QStringLiteral("DefaultCollection"), options.DefaultCollection);
    table->post();
    table.giveBack();
    // Runs inside the same transaction as the row, so the row and the backup values are committed
    // together at the end.
    OptionValues::write(dm.database(), options);
    transaction.commit();
}
