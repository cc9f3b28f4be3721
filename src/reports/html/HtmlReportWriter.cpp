// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlReportWriter.h"

#include "common/OutputFile.h"
#include "common/StatusSink.h"
#include "reports/html/HtmlFileNames.h"
#include "reports/html/HtmlText.h"
#include "reports/html/IndexLetter.h"
#include "store/FieldLayout.h"
#include "store/Money.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every line of the pages ends in CR LF.
const QString Eol = QStringLiteral("\r\n");
// Matches the standard columns in tableStatement's select list, Name through LimitedEdition; the
// custom fields follow them in the catalogue's numbering.
constexpr int BaseColumns = 21;

// A failure that ends the run; its text is for the user.
struct RunStopped
{
    QString text;
};

// Leaves the shared query and table closed, without filter and in their primary order.
class SharedObjectsReset
{
public:
    explicit SharedObjectsReset(TDataModule1 &dm)
        : m_dm(dm)
    {
    }
    // Runs however write() ends. A StoreError while resetting is dropped, so it neither escapes
    // the destructor nor replaces the run's result.
    ~SharedObjectsReset()
    {
        try {
            m_dm.CollectionsQuery->reset();
            m_dm.CollectionsTable->reset();
        } catch (const StoreError &) {
        }
    }

private:
    TDataModule1 &m_dm;
};

// One page being written: whole or not at all (OutputFile), the system's reason on a failure.
class PageFile
{
public:
    PageFile(const TDataModule1 &dm, const QString &path)
        : m_file(path, dm.databasePath())
    {
        // A page that cannot be opened stops the run with the file's own reason.
        if (!m_file.open())
            throw RunStopped{m_file.error()};
    }

    void append(const QString &text) { append(text.toUtf8()); }
    void append(const QByteArray &bytes)
    {
        // A short write counts as a failure, just like an error.
        if (m_file.write(bytes) != bytes.size())
            throw RunStopped{m_file.writeError(m_file.errorString())};
    }

    void finish()
    {
        if (!m_file.commit())
            throw RunStopped{m_file.error()};
    }

private:
    OutputFile m_file;
};

QString moneyText(const QVariant &value)
{
    // Money is stored as a count of units; a null value stays empty rather than showing a zero
    // amount.
    return value.isNull() ? QString() : Money::fromUnits(value.toLongLong()).toCurrencyString();
}

// The text of a table cell or a detail field, as the user reads it.
QString displayText(const QVariant &value, const QString &column)
{
    // The column name decides how the value reads: money in the currency format, logical columns
    // as True or False, the rest as their text.
    if (value.isNull())
        return {};
    if (FieldCatalogue::isMoneyColumn(column))
        return moneyText(value);
    if (FieldCatalogue::isLogicalColumn(column))
        return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString pictureTag(const QString &path)
{
    const QString source = HtmlText::pictureSource(path);
    // Without a picture source there is no tag at all; the source is escaped because it goes into
    // an attribute.
    return source.isEmpty() ? QString() : QStringLiteral("<IMG SRC=\"%1\">").arg(HtmlText::escaped(source));
}

bool isYesNoTag(const QString &name)
{
    return name == u"LimitedEdition" || name == u"Check1" || name == u"Check2" || name == u"Check3";
}

bool isPictureTag(const QString &name)
{
    // Exactly Image1 to Image6.
    return name.size() == 6 && name.startsWith(QLatin1String("Image")) && name.at(5) >= u'1' && name.at(5) <= u'6';
}

int columnIndex(const QString &name)
{
    // Letter case is ignored, so the lower-case <#name> tag of the item page template finds its
    // column; -1 when no column has the name.
    const QStringList &columns = FieldCatalogue::itemColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

HtmlReportWriter::HtmlReportWriter(TDataModule1 &dm)
    : m_dm(dm)
{
}

std::array<QString, FieldCatalogue::FieldCount> HtmlReportWriter::currentLabels()
{
    std::array<QString, FieldCatalogue::FieldCount> labels;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels[n] = FieldLayout[n].Label;
    return labels;
}

QStringList HtmlReportWriter::tableColumns(bool customFields)
{
    QStringList columns;
    // Labels and columns share their numbering, so label n heads column n.
    const int count = customFields ? FieldCatalogue::FieldCount : BaseColumns;
    for (int n = 0; n < count; ++n)
        columns.append(FieldCatalogue::column(n));
    return columns;
}

// Each run starts from fresh settings and an empty result, and the layout chooses the writer; any
// layout value not listed writes the single table. ok is set only when the writer returns without
// throwing; RunStopped and StoreError become the result's error text, and other exceptions pass
// through.
HtmlReportResult HtmlReportWriter::write(const HtmlReportSettings &settings, const QString &mainFile)
{
    m_settings = settings;
    m_result = HtmlReportResult{};
    {
        // The inner block makes the shared query and table reset before ClearStatus, also when a
        // writer throws.
        SharedObjectsReset reset(m_dm);
        try {
            ShowStatus(QString::fromLatin1(StatusText));
            switch (settings.layout) {
            case HtmlReportSettings::AlphabeticalTables:
                writeLetterTables(mainFile);
                break;
            case HtmlReportSettings::IndividualPages:
                writeItemPages(mainFile);
                break;
            default:
                writeSingleTable(mainFile);
                break;
            }
            m_result.ok = true;
        } catch (const RunStopped &stopped) {
            m_result.error = stopped.text + stoppedNote(settings.layout);
        } catch (const StoreError &failure) {
            m_result.error = failure.text() + stoppedNote(settings.layout);
        }
    }
    ClearStatus();
    return m_result;
}

// Pages reach m_result.written only after they are committed, and the index is always written
// last, so on any stop it is missing. With three pages done: " The 3 pages written before it are
// whole and stay. The index was not written." The single table is one file and needs no note.
QString HtmlReportWriter::stoppedNote(int layout) const
{
    if (layout == HtmlReportSettings::SingleTable)
        return QString();
    const qsizetype pages = m_result.written.size();
    const QString index = QStringLiteral(" The index was not written.");
    if (pages == 0)
        return index;
    return (pages == 1 ? QStringLiteral(" The page written before it is whole and stays.")
                       : QStringLiteral(" The %1 pages written before it are whole and stay.").arg(pages)) +
           index;
}

// With firsts > 0 only items whose Name begins with one of the bound first characters are read:
// firsts 2 gives "In (:First0, :First1)". coalesce turns a null Name into '', as
// firstCharactersByPage does, so those items are matched too.
QStringList HtmlReportWriter::tableStatement(int firsts) const
{
    QStringList lines{QStringLiteral("Select Name, Series, Manufacturer, RetailPrice, PurchasePrice,"),
                      QStringLiteral("CurrentValue, InsuredValue, PurchasedFrom, PurchaseDate, ValuedDate,"),
                      QStringLiteral("ItemCondition, BoxCondition, Location, Color, Quantity, Dimensions,"),
                      QStringLiteral("DMeasure, Weight, WMeasure, Material, LimitedEdition")};
    if (m_settings.customFields)
        lines << QStringLiteral(", Text1, Text2, Text3, Text4, Text5, Text6, Text7, List1, List2,")
              << QStringLiteral("List3, List4, List5, Number1, Number2, Number3, Number4, Money1,")
              << QStringLiteral("Money2, Money3, Date1, Date2, Date3, Check1, Check2, Check3");
    lines << QStringLiteral("From Collection");
    if (firsts > 0) {
        QStringList places;
        for (int i = 0; i < firsts; ++i)
            places.append(QStringLiteral(":First%1").arg(i));
        lines << QStringLiteral("Where (Collection = :Collection) And")
              << QStringLiteral("(coalesce(substr(Name, 1, 1), '') In (%1))").arg(places.join(QStringLiteral(", ")));
    } else
        lines << QStringLiteral("Where Collection = :Collection");
    lines << QStringLiteral("Order By Name");
    return lines;
}

// Title and heading go in unchanged; callers pass them escaped.
QByteArray HtmlReportWriter::pageStart(const QString &title, const QString &heading) const
{
    return (QStringLiteral("<html><head>") + Eol + QStringLiteral("<meta charset=\"utf-8\">") + Eol +
            QStringLiteral("<title>") + title + QStringLiteral("</title>") + Eol + QStringLiteral("</head><body>") +
            Eol + QStringLiteral("<h1><center>") + heading + QStringLiteral("</center></h1>") + Eol)
        .toUtf8();
}

QByteArray HtmlReportWriter::pageEnd() const
{
    return (QStringLiteral("<hr><i>Produced By ") + HtmlText::escaped(m_settings.productTitle) +
            QStringLiteral("</i>") + Eol + QStringLiteral("</body></html>") + Eol)
        .toUtf8();
}

// The path is recorded only after commit, so a failed page is never listed as written.
void HtmlReportWriter::writeFile(const QString &path, const QByteArray &bytes)
{
    PageFile file(m_dm, path);
    file.append(bytes);
    file.finish();
    m_result.written.append(path);
}

void HtmlReportWriter::writeTablePage(const QString &path, const QString &caption, SqliteStatement &rows, bool hasRow)
{
    const QStringList columns = tableColumns(m_settings.customFields);
    const QString title = HtmlText::escaped(m_settings.reportTitle);
    enum class Kind { Text, Money, YesNo };
    QList<Kind> kinds;
    QList<int> positions; // where each column sits in the statement's rows
    for (const QString &column : columns) {
        kinds.append(FieldCatalogue::isMoneyColumn(column)     ? Kind::Money
                     : FieldCatalogue::isLogicalColumn(column) ? Kind::YesNo
                                                               : Kind::Text);
        // Looked up once per page by name; a column the statement lacks gives -1 and stays an
        // empty cell.
        positions.append(rows.columnIndex(column));
    }
    // The currency locale is fetched once for all money cells.
    const QLocale locale = Money::currencyLocale();

    PageFile file(m_dm, path);
    file.append(pageStart(title, title));
    QString text = QStringLiteral("<Table Width=\"100%\" CellPadding=1 Border=1><Caption >") + caption +
                   QStringLiteral("</Caption>") + Eol + QStringLiteral("<TR>");
    for (int n = 0; n < columns.size(); ++n)
        text += QStringLiteral("<TH>") + HtmlText::escaped(m_settings.labels[n]) + QStringLiteral("</TH>");
    text += QStringLiteral("</TR>") + Eol;
    file.append(text);
    // Rows are put together as UTF-8, the way the database holds the texts and the page is written.
    QByteArray line;
    // hasRow says whether the caller's first step found a row; each further step moves on, and
    // false ends the loop both at the end of the rows and on an error.
    for (bool row = hasRow; row; row = rows.step()) {
        line.clear();
        line += "<TR>";
        for (int i = 0; i < columns.size(); ++i) {
            line += "<TD>";
            const int at = positions.at(i);
            if (at >= 0 && !rows.isNull(at)) {
                switch (kinds.at(i)) {
                case Kind::Money: {
                    line += Money::fromUnits(rows.integer(at)).toCurrencyString(locale).toUtf8();
                    break;
                }
                case Kind::YesNo:
                    line += rows.integer(at) != 0 ? "True" : "False";
                    break;
                case Kind::Text:
                    // Text is escaped straight from the statement's UTF-8 bytes, with no QString
                    // in between.
                    HtmlText::appendEscaped(line, rows.utf8View(at));
                    break;
                }
            }
            line += "</TD>";
        }
        line += "</TR>\r\n";
        file.append(line);
    }
    // Tells a read error from the end of the rows; throwing here skips finish(), so the page is
    // never committed.
    if (rows.failed())
        throw StoreError(QStringLiteral("Cannot read the items: %1").arg(rows.errorText()));
    file.append(QStringLiteral("</Table>"));
    file.append(pageEnd());
    file.finish();
    m_result.written.append(path);
}

// The caller gets a prepared statement and must bind :Collection, and :First0 onward when firsts >
// 0, before stepping.
std::unique_ptr<SqliteStatement> HtmlReportWriter::tableRows(int firsts) const
{
    auto rows = std::make_unique<SqliteStatement>(m_dm.database(), tableStatement(firsts).join(u'\n'));
    if (!rows->isValid())
        throw StoreError(QStringLiteral("Cannot read the items: %1").arg(rows->errorText()));
    return rows;
}

bool HtmlReportWriter::firstRow(SqliteStatement &rows)
{
    // step() is false both when there are no rows and when reading fails; failed() tells them
    // apart, so an empty collection is not an error.
    const bool row = rows.step();
    if (!row && rows.failed())
        throw StoreError(QStringLiteral("Cannot read the items: %1").arg(rows.errorText()));
    return row;
}

void HtmlReportWriter::writeSingleTable(const QString &mainFile)
{
    // The rows are read straight from the database's prepared statement: a table of many
    // thousand items is written at the speed of the disk.
    const std::unique_ptr<SqliteStatement> statement = tableRows();
    SqliteStatement &rows = *statement;
    rows.bind(rows.parameterIndex(QStringLiteral(":Collection")), m_settings.collection);
    // The first step runs before the page is opened, so a failing query stops the run before the
    // file is touched; with no rows the page still gets its header row.
    const bool hasRow = firstRow(rows);
    writeTablePage(mainFile,
                   QStringLiteral("<h2>") + HtmlText::escaped(m_settings.collection) +
                       QStringLiteral(" Collection</h2>"),
                   rows, hasRow);
}

void HtmlReportWriter::writeIndex(const QString &path, const QStringList &lines)
{
    const QString title = HtmlText::escaped(m_settings.reportTitle);
    // The index is built in memory and written in one go through writeFile, after all other pages.
    QByteArray bytes = pageStart(title, title);
    bytes += (QStringLiteral("<h2>") + HtmlText::escaped(m_settings.collection) +
              QStringLiteral(" Collection Index</h2>") + Eol)
                 .toUtf8();
    for (const QString &line : lines)
        bytes += (line + Eol).toUtf8();
    bytes += pageEnd();
    writeFile(path, bytes);
}

// Groups the distinct first characters of the collection's names into 27 pages: 0 to 25 for 'A' to
// 'Z' and 26 where IndexLetter::of gives a null QChar. The index arithmetic expects it to give
// only 'A' to 'Z' or null.
std::array<QStringList, 27> HtmlReportWriter::firstCharactersByPage() const
{
    SqliteStatement firsts(m_dm.database(), QStringLiteral("Select Distinct coalesce(substr(Name, 1, 1), '') "
                                                           "From Collection Where Collection = :Collection"));
    if (!firsts.isValid())
        throw StoreError(QStringLiteral("Cannot read the items: %1").arg(firsts.errorText()));
    firsts.bind(firsts.parameterIndex(QStringLiteral(":Collection")), m_settings.collection);
    std::array<QStringList, 27> pages;
    while (firsts.step()) {
        // Being distinct, each first character is listed once, and each page's list later becomes
        // its In (...) list.
        const QString first = firsts.textView(0).toString();
        const QChar letter = IndexLetter::of(first);
        pages[letter.isNull() ? 26 : letter.unicode() - u'A'].append(first);
    }
    if (firsts.failed())
        throw StoreError(QStringLiteral("Cannot read the items: %1").arg(firsts.errorText()));
    return pages;
}

void HtmlReportWriter::writeLetterTables(const QString &mainFile)
{
    const QDir folder = QFileInfo(mainFile).absoluteDir();
    // A page per letter A to Z, accented letters under their base letter, and one page "Other" for
    // the names that begin with no Latin letter: every item is on a page.
    const std::array<QStringList, 27> pages = firstCharactersByPage();
    QStringList lines;
    for (int page = 0; page < 27; ++page) {
        const QString heading = page < 26 ? QString(QChar(u'A' + page)) : QStringLiteral("Other");
        const QStringList &firsts = pages[page];
        // A page without items still gets its heading in the index, as text without a link.
        if (firsts.isEmpty()) {
            lines.append(heading + u' ');
            continue;
        }
        // Each page gets a statement of its own, with one placeholder per first character of that
        // page.
        const std::unique_ptr<SqliteStatement> statement = tableRows(int(firsts.size()));
        SqliteStatement &rows = *statement;
        rows.bind(rows.parameterIndex(QStringLiteral(":Collection")), m_settings.collection);
        for (int i = 0; i < firsts.size(); ++i)
            rows.bind(rows.parameterIndex(QStringLiteral(":First%1").arg(i)), firsts.at(i));
        if (!firstRow(rows)) { // the items went away meanwhile
            lines.append(heading + u' ');
            continue;
        }
        // Page files are named after their heading (A.HTM to Z.HTM and Other.HTM) and lie in the
        // main file's folder, so the index links to them by file name alone.
        const QString fileName = heading + QStringLiteral(".HTM");
        writeTablePage(folder.filePath(fileName),
                       QStringLiteral("<h2>") + HtmlText::escaped(m_settings.collection) +
                           QStringLiteral(" Collection ") + heading + QStringLiteral("</h2>"),
                       rows, true);
        lines.append(QStringLiteral("<A HREF=\"%1\">%2</A> ").arg(HtmlText::relativeLink(fileName), heading));
    }
    writeIndex(mainFile, lines);
}

void HtmlReportWriter::writeItemPages(const QString &mainFile)
{
    const QDir folder = QFileInfo(mainFile).absoluteDir();
    HtmlFileNames names;
    // Reserving the index's own name keeps every item page from taking it.
    names.reserve(QFileInfo(mainFile).fileName());

    // The template as pieces: literal text, and the tags between them.
    QStringList fields;
    // Starting at 1 leaves column 0 without a row in the field table; the template shows the
    // item's name in its title and heading through <#name>.
    for (int n = 1; n < BaseColumns; ++n) {
        if (n != 16 && n != 18) // the measure units travel with their values
            fields.append(FieldCatalogue::column(n));
    }
    if (m_settings.customFields) {
        for (int n = BaseColumns; n < FieldCatalogue::FieldCount; ++n)
            fields.append(FieldCatalogue::column(n));
    }
    // Tags are written as <#Column> and replaced per item through tagText, so the template is
    // built and split only once.
    QString templ = QStringLiteral("<html><head>") + Eol + QStringLiteral("<meta charset=\"utf-8\">") + Eol +
                    QStringLiteral("<title>Details for <#name></title>") + Eol + QStringLiteral("</head><body>") + Eol +
                    QStringLiteral("<h1><center><#name></center></h1>") + Eol +
                    QStringLiteral("<TABLE Width=\"50%\">") + Eol;
    for (const QString &column : fields) {
        const int n = FieldCatalogue::numberOfColumn(column);
        templ += QStringLiteral("<TR><TD><B>") + HtmlText::escaped(m_settings.labels[n]) +
                 QStringLiteral("</B></TD><TD><#") + column + QStringLiteral("></TD></TR>") + Eol;
    }
    templ += QStringLiteral("</TABLE>") + Eol + QStringLiteral("<br><#Notes><br><br>") + Eol;
    for (int i = 1; i <= 6; ++i)
        templ += QStringLiteral("<#Image%1><p>").arg(i) + Eol;
    templ += QString::fromUtf8(pageEnd());

    struct Piece
    {
        QString text;
        bool tag;
    };
    QList<Piece> pieces;
    // Splits into alternating literal and tag pieces: "<TD><#Color></TD>" gives "<TD>", the tag
    // Color, then "</TD>". A "<#" with no later '>' leaves the rest as literal text.
    for (qsizetype pos = 0; pos < templ.size();) {
        const qsizetype start = templ.indexOf(QLatin1String("<#"), pos);
        const qsizetype end = start < 0 ? -1 : templ.indexOf(u'>', start);
        if (start < 0 || end < 0) {
            pieces.append({templ.mid(pos), false});
            break;
        }
        pieces.append({templ.mid(pos, start - pos), false});
        pieces.append({templ.mid(start + 2, end - start - 2), true});
        pos = end + 1;
    }

    Query &query = *m_dm.CollectionsQuery;
    // The table walks the collection's items in Name order; for each, the query fetches the whole
    // row by ID.
    query.setSql({QStringLiteral("Select * From Collection"), QStringLiteral("Where ID = :ID")});
    Table &table = *m_dm.CollectionsTable;
    QString quoted = m_settings.collection;
    // The collection goes inside a quoted literal of the filter, so single quotes are doubled:
    // O'Brien becomes 'O''Brien'.
    quoted.replace(u'\'', QLatin1String("''"));
    table.setFilter(QStringLiteral("Collection = '") + quoted + u'\'');
    table.setFiltered(true);
    table.setIndexName(QStringLiteral("Name"));
    table.open();

    // What a tag stands for: the item's text, or markup the writer builds itself (a picture tag).
    struct TagFill
    {
        enum Kind { Text, Lines, Markup };
        QString text;
        Kind kind = Text;
    };
    auto tagFill = [&query](const QString &name) -> TagFill {
        // Dimensions and Weight come with their unit, e.g. "12" and "cm" give "12 cm".
        if (name == u"Dimensions" || name == u"Weight") {
            const QString unit = name == u"Dimensions" ? QStringLiteral("DMeasure") : QStringLiteral("WMeasure");
            return {query.fieldText(name) + u' ' + query.fieldText(unit)};
        }
        // Check columns read Yes or No here, unlike True and False in the tables.
        if (isYesNoTag(name))
            return {query.fieldBool(name) ? QStringLiteral("Yes") : QStringLiteral("No")};
        if (name == u"Notes")
            return {query.fieldText(name), TagFill::Lines};
        if (isPictureTag(name))
            return {pictureTag(query.fieldText(name)), TagFill::Markup};
        const int index = columnIndex(name);
        // A tag that no column answers to is left empty.
        if (index < 0)
            return {};
        const QString column = FieldCatalogue::itemColumns().at(index);
        // The field is read under the catalogue's spelling of the column, whatever the letter case
        // of the tag.
        return {displayText(query.fieldValue(column), column)};
    };
    // The one place a value enters a detail page: escaped, unless the writer made it.
    auto tagText = [&tagFill](const QString &name) -> QString {
        const TagFill fill = tagFill(name);
        switch (fill.kind) {
        case TagFill::Markup:
            // A picture tag is built by pictureTag, which escapes its source, so it goes in
            // unchanged; Notes keep their line breaks through escapedLines.
            return fill.text;
        case TagFill::Lines:
            return HtmlText::escapedLines(fill.text);
        case TagFill::Text:
            break;
        }
        return HtmlText::escaped(fill.text);
    };

    QStringList lines;
    for (table.first(); !table.eof(); table.next()) {
        // The key of the table's current row selects the item; if the item has gone meanwhile the
        // query is empty and the item gets no page or index line.
        query.setParamInt(QStringLiteral("ID"), table.currentKey());
        query.open();
        if (!query.eof()) {
            QString page;
            for (const Piece &piece : pieces)
                page += piece.tag ? tagText(piece.text) : piece.text;
            const QString name = query.fieldText(QStringLiteral("Name"));
            // Names may repeat: two items named Bell get Bell.HTM and Bell (2).HTM.
            const QString fileName = names.pageFor(name);
            writeFile(folder.filePath(fileName), page.toUtf8());
            lines.append(QStringLiteral("<A HREF=\"%1\">%2</A><br>")
                             .arg(HtmlText::relativeLink(fileName), HtmlText::escaped(name)));
        }
        // Closed before the next item, so the parameter can be set and the query reopened.
        query.close();
    }
    table.close();
    // The index comes last, so it links only pages already written.
    writeIndex(mainFile, lines);
}
