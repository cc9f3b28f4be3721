#include "reports/StarterReports.h"

namespace StarterReports {

QString folderName()
{
    return QStringLiteral("Starter Reports");
}

QList<ReportLayout> layouts()
{
    // A plain list of every item's name and collection.
    ReportLayout list;
    list.name = QStringLiteral("Item List");
    list.definition.title = list.name;
    return {list};
}

} // namespace StarterReports
