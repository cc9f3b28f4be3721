// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FieldCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class SqliteStatement;
class QIODevice;
class TDataModule1;

struct HtmlReportSettings
{
    enum Layout { SingleTable = 0, AlphabeticalTables = 1, IndividualPages = 2 };

    QString collection;
    int layout = SingleTable;
    bool customFields = false;
    QString reportTitle;
    QString productTitle = QStringLiteral("Curiodex/Vaultry Edition"); // the product's full title
    std::array<QString, FieldCatalogue::FieldCount> labels;            // by data field number
};

struct HtmlReportResult
{
    bool ok = false;
    QStringList written; // paths of the files written, in order
    QString error;       // for the user, when !ok
};

// Publishes the items of one collection as HTML pages: one table of all items, one table per
// initial letter with an index, or one page per item with an index. Pages are UTF-8 with CR LF
// line ends; every value, label and title is escaped. Items are read through the data module's
// shared query (and, for the item pages, its shared table), which are left closed and reset on
// every path out. Each page is written whole or not at all (OutputFile): a page that cannot be
// written (a full disk, say) stops the run with the system's reason, and no empty or half page is
// left; the pages written before it are whole and stay, the index is not written, and the error
// says so.
class HtmlReportWriter
{
public:
    explicit HtmlReportWriter(TDataModule1 &dm);

    // mainFile is the table file (Single Table) or the index file; other pages go beside it.
    HtmlReportResult write(const HtmlReportSettings &settings, const QString &mainFile);

    // The labels of the program-wide field layout.
    static std::array<QString, FieldCatalogue::FieldCount> currentLabels();
    // The table columns: fields 0 to 20, and 21 to 45 with the custom fields.
    static QStringList tableColumns(bool customFields);

    static constexpr const char *StatusText = "Generating Data. . .";

private:
    void writeSingleTable(const QString &mainFile);
    void writeLetterTables(const QString &mainFile);
    void writeItemPages(const QString &mainFile);

    // The table statement of the collection's items; with `firsts` > 0, of those whose name begins with
    // one of that many characters (bound as :First0, :First1, ...).
    QStringList tableStatement(int firsts = 0) const;
    // The open query's rows as a table page.
    // Writes a table page of the statement's rows, the current one first when hasRow.
    void writeTablePage(const QString &path, const QString &caption, SqliteStatement &rows, bool hasRow);
    std::unique_ptr<SqliteStatement> tableRows(int firsts = 0) const;
    // The first characters of the collection's item names, by the page of the Alphabetical Tables
    // they go on: A to Z, then "Other".
    std::array<QStringList, 27> firstCharactersByPage() const;
    static bool firstRow(SqliteStatement &rows);
    void writeIndex(const QString &path, const QStringList &lines);
    QByteArray pageStart(const QString &title, const QString &heading) const;
    QByteArray pageEnd() const;
    void writeFile(const QString &path, const QByteArray &bytes);
    // What a stopped run left behind, for its error.
    QString stoppedNote(int layout) const;

    TDataModule1 &m_dm;
    HtmlReportSettings m_settings;
    HtmlReportResult m_result;
};
