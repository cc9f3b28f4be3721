#pragma once

#include "reports/ReportDefinition.h"

#include <QJsonObject>
#include <QString>

// A report definition as a JSON object, the form in which report layouts are stored, and back.
namespace ReportDefinitionJson {

QJsonObject toJson(const ReportDefinition &definition);
// False with `error` set, and `definition` untouched, when the object does not describe a report.
bool fromJson(const QJsonObject &object, ReportDefinition *definition, QString *error);

} // namespace ReportDefinitionJson
