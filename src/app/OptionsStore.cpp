#include "app/OptionsStore.h"

#include "store/BorrowedTable.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"

void OptionsStore::save(TDataModule1 &dm, const SysConfigRecord &options)
{
    BorrowedTable table(*dm.OptionsTable); // giving it back drops a row that could not be saved
    table->open();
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
}
