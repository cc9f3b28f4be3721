// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DataDictionary;
class QueryStop;
class ReportQuery;
class ReportPages;
class TDataModule1;
struct ReportLayout;

// Running a stored custom report for a collection, as the main window, the report explorer and
// the command line do it.
namespace CustomReportRun {

// Rebuilds the table list under the collection's name and the field list with its labels, then
// reads them. False with "Error initializing Table table" or "Error initializing Field table".
bool prepare(TDataModule1 &dm, const QString &collectionName, DataDictionary *dictionary, QString *error);

// The report's pages over the database file, laid out as far as they are asked for, with the
// report's and collection's names and the dictionary's labels for its expressions. Null with a
// text for the user when the layout's data does not fit the dictionary or cannot be read, or does
// not read a column the layout shows.
// Every reading of the rows runs under the pages' stop: `stop` when given (a time limit, say, or
// one a signal handler cancels), else one of their own; ReportPages::cancel() ends it at once.
std::unique_ptr<ReportPages> pages(const QString &databasePath, const DataDictionary &dictionary,
                                   const ReportLayout &layout, const QString &collectionName, QString *error,
                                   std::shared_ptr<QueryStop> stop = {});

// The first rows (at most `limit`) the query reads, each value as text (amounts in the currency
// format, yes/no as "Yes"/"No"), with the columns it gives. False with a text for the user.
bool firstRows(const QString &databasePath, const DataDictionary &dictionary, const ReportQuery &query, int limit,
               QStringList *columns, QList<QStringList> *rows, QString *error);

// Why the layout's data cannot run or leaves some of its fields empty; "" when it runs.
QString dataProblem(const QString &databasePath, const DataDictionary &dictionary, const ReportLayout &layout);

} // namespace CustomReportRun
