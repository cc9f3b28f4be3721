#pragma once

#include "reports/custom/ReportLayout.h"

#include <QString>
#include <QStringList>

class DataDictionary;
class GridColumnOrder;

// What the quick-report wizard asks for.
struct QuickReportChoices
{
    QString name;
    QStringList columns;  // item-table column names, in the order they print
    QString groupColumn;  // empty: no grouping
    bool moneyTotals = true;
    QList<QuerySortKey> sortKeys;
    QString collection;   // not empty: only the items of this collection
};

// Builds a banded layout from the wizard's choices: a page header with the report's name and the
// print date, a column header with the labels, one detail line, a group header and footer when
// grouped, totals of the money columns per group and for the report, and "Page N of M" below.
namespace QuickReport {

// The data columns the browse grid shows, in the grid's order.
QStringList visibleColumns(const GridColumnOrder &order);

// A layout to draw from scratch: a page header with the name, an empty detail band and a page footer
// with "Page N of M"; its data is every column (of the collection when one is given).
bool blank(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout, QString *error);

// False with a text for the user when a choice is not allowed by the dictionary.
bool build(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout,
           QString *error);

} // namespace QuickReport
