// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class DataDictionary;
struct ReportDefinition;
struct ReportElement;

// The columns of the item table a layout needs its data to read: those its data elements show
// (region children too) and those its groups break on. Names compare without regard to letter case.
namespace LayoutColumns {

// The column the element shows the value of, or empty when it shows none.
QStringList ofElement(const ReportElement &element);
QStringList ofDefinition(const ReportDefinition &definition);

// The needed columns missing from `read`, the columns a run of the data gives.
QStringList unread(const ReportDefinition &definition, const QStringList &read);

// "" when the data reads every needed column; otherwise a text for the user naming the missing
// ones by their labels.
QString unreadProblem(const ReportDefinition &definition, const QStringList &read, const DataDictionary &dictionary);

} // namespace LayoutColumns
