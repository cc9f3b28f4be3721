// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportQuery.h"

#include <QJsonObject>
#include <QString>

// A report's data as a JSON object, the form in which it is kept in a stored layout, and back:
// { "columns": [...], "conditions": [{ "join": "and", "column": ..., "operator": "contains",
//   "value": ... }], "sort": [{ "column": ..., "order": "ascending" }], "sql": ... }.
// Reading checks the shape only; ReportQuery::problems() checks the columns against a dictionary.
class ReportQueryJson
{
public:
    static QJsonObject toJson(const ReportQuery &query);
    // False with `error` set, and `query` untouched, when the object does not describe a query.
    static bool fromJson(const QJsonObject &object, ReportQuery *query, QString *error);
};
