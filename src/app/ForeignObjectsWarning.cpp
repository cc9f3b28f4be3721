// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ForeignObjectsWarning.h"

#include "store/SchemaCheck.h"
#include "store/TDataModule1.h"
#include "widgets/MessageBox.h"

bool WarnOfForeignObjects(const TDataModule1 &dm)
{
    const QStringList foreign = dm.foreignObjects();
    // An empty list means the database holds only the program's own objects, so nothing is shown
    // and false is returned.
    if (foreign.isEmpty())
        return false;
    // The database's path and the names found go into one warning text.
    ShowMessage(MessageKind::Warning, SchemaCheck::foreignWarning(dm.databasePath(), foreign));
    return true;
}
