// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportDefinition.h"

#include <QJsonObject>
#include <QString>

// A report definition as a JSON object, the form in which report layouts are stored, and back.
// Values equal to their defaults are left out, so a document read and written again comes out the
// same, byte for byte. Keys the program does not know are passed over; known keys with a value of
// the wrong type, and kinds that are not known, make the document unreadable.
namespace ReportDefinitionJson {

QJsonObject toJson(const ReportDefinition &definition);
// False with `error` set, and `definition` untouched, when the object does not describe a report.
bool fromJson(const QJsonObject &object, ReportDefinition *definition, QString *error);

} // namespace ReportDefinitionJson
