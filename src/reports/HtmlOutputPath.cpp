/*
 * Checks where a generated page may be written by asking an OutputGuard built from the database
 * path whether it refuses the path.
 */
#include "reports/HtmlOutputPath.h"

#include "common/OutputGuard.h"
#include "store/TDataModule1.h"

bool checkHtmlOutputPath(const TDataModule1 &dm, const QString &path, QString *error)
{
    const QString refusal = OutputGuard(dm.databasePath()).refusal(path);
    if (!refusal.isEmpty() && error)
        *error = refusal;
    return refusal.isEmpty();
}
