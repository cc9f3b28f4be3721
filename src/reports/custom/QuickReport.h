// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportLayout.h"

#include <QHash>
#include <QMarginsF>
#include <QSqlDatabase>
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
    bool groupOnNewPage = false; // each group starts on a new page
    // The widest text each column shows, its total included (see sampleWidest); columns without
    // one are as wide as their label, or share what is left.
    QHash<QString, QString> widest;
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

// The widest text of each of the columns among the first rows of the items (of the collection when
// one is given), and for money columns the widest of those and of their total over every item.
// Reads at most `sampleRows` rows.
QHash<QString, QString> sampleWidest(const QSqlDatabase &db, const DataDictionary &dictionary,
                                     const QStringList &columns, const QString &collection, int sampleRows = 500);

// The margins of the wizard's pages, in inches.
QMarginsF pageMargins();

// Columns are as wide as their label and their widest text (`choices.widest`), money aligned right;
// when they do not all fit, the text columns give up room. False with a text for the user when a
// choice is not allowed by the dictionary.
bool build(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout,
           QString *error);

} // namespace QuickReport
