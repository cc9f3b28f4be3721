#include "reports/ReportDefinitionJson.h"

// Placeholder until the layout format lands: only the title is kept.
namespace ReportDefinitionJson {

QJsonObject toJson(const ReportDefinition &definition)
{
    QJsonObject o;
    o.insert(QStringLiteral("title"), definition.title);
    return o;
}

bool fromJson(const QJsonObject &object, ReportDefinition *definition, QString *error)
{
    ReportDefinition d;
    d.title = object.value(QStringLiteral("title")).toString();
    *definition = d;
    if (error)
        error->clear();
    return true;
}

} // namespace ReportDefinitionJson
