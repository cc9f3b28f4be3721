// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlReportWriter.h"

#include "RecordingStatusSink.h"
#include "common/FileSizeLimit.h"
#include "common/TestDatabase.h"
#include "reports/HtmlPageReader.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

namespace {

// Used as an item name, so every page must show this as text and never as a tag.
const QString Script = QStringLiteral("<script>alert(1)</script>");
// The collection name carries '&', quotes and a tag, so captions and headings are checked for
// escaping as well.
const QString Collection = QStringLiteral("Dolls & \"Toys\" <b>");

// Elements and attributes the pages are made of; anything else came from a value.
const QSet<QString> PageElements{"html",   "head",  "meta",    "title", "body", "h1",  "h2",
                                 "center", "table", "caption", "tbody", "tr",   "th",  "td",
                                 "hr",     "i",     "a",       "br",    "b",    "img", "p"};
const QSet<QString> PageAttributes{"charset", "width", "cellpadding", "border", "href", "src"};

} // namespace

// Each test gets a fresh database from init with nine items in Collection and one item in "Other"
// that must never appear. cleanup empties and recreates the shared output folder.
class TestHtmlReportWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    // One temporary folder serves every test; cleanup empties it instead of making a new one.
    QTemporaryDir m_out;
    // Records what the writer shows on the status line; tests read its shown, current and clears
    // members.
    std::unique_ptr<RecordingStatusSink> m_status;

    // The title and every label hold markup, so a label written without escaping shows up as an
    // extra element. The labels also differ by number, so the heading row can be compared label by
    // label.
    HtmlReportSettings settings(int layout, bool customFields = false) const
    {
        HtmlReportSettings s;
        s.collection = Collection;
        s.layout = layout;
        s.customFields = customFields;
        s.reportTitle = QStringLiteral("Ann's <Finds> & more");
        s.productTitle = QStringLiteral("Curiodex/Vaultry Edition");
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
            s.labels[n] = QStringLiteral("Label %1 <%2>").arg(n).arg(FieldCatalogue::column(n));
        return s;
    }

    QString outPath(const QString &name) const { return QDir(m_out.path()).filePath(name); }

    // Any element or attribute outside the two sets can only have come from a value written as
    // markup. The failure message lists the extra names, and the title is compared as text, so its
    // "<Finds>" must have been escaped.
    static void verifyOnlyPageMarkup(const HtmlPage &page)
    {
        QVERIFY(page.parsed);
        QCOMPARE(page.charset, QStringLiteral("utf-8"));
        QVERIFY2((page.elements - PageElements).isEmpty(),
                 qPrintable(QStringList((page.elements - PageElements).values()).join(u',')));
        QVERIFY2((page.attributes - PageAttributes).isEmpty(),
                 qPrintable(QStringList((page.attributes - PageAttributes).values()).join(u',')));
        QCOMPARE(page.title, QStringLiteral("Ann's <Finds> & more"));
    }

    // True only if the file ends in CRLF and every LF belongs to a CRLF. A file that cannot be
    // opened reads as empty and gives false.
    static bool checkLineEnds(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        return bytes.endsWith("\r\n") && bytes.count("\n") == bytes.count("\r\n");
    }

    // The writer uses the data module's shared collections query and table. After every run,
    // whether it succeeds or fails, both must be closed with no SQL, filter, filtering or index
    // left behind for their next user.
    void verifySharedObjectsReset()
    {
        QVERIFY(!m_db->dm().CollectionsQuery->isOpen());
        QVERIFY(m_db->dm().CollectionsQuery->sql().isEmpty());
        QVERIFY(!m_db->dm().CollectionsTable->isOpen());
        QVERIFY(m_db->dm().CollectionsTable->filter().isEmpty());
        QVERIFY(!m_db->dm().CollectionsTable->filtered());
        QVERIFY(m_db->dm().CollectionsTable->indexName().isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        m_status = std::make_unique<RecordingStatusSink>();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->opened);
        m_db->addCollection(Collection);
        m_db->addCollection(QStringLiteral("Other"));
        // The first item holds markup in its name, series and notes, a price, a dimension with its
        // measure, two true logicals, non-ASCII text and two picture paths: one with a drive
        // letter, one with a blank and '#'.
        m_db->addItem(Collection, {{"Name", Script},
                                   {"Series", "\"quoted\" & <i>more</i>"},
                                   {"RetailPrice", "12.5"},
                                   {"LimitedEdition", true},
                                   {"Dimensions", "3"},
                                   {"DMeasure", "Inches"},
                                   {"Check2", true},
                                   {"Text1", "Ünïcødé"},
                                   {"Notes", "<b>not bold</b> & \"so\""},
                                   {"Image1", "C:\\Pictures\\vase.jpg"},
                                   {"Image2", "/home/ann/my pics/#1.jpg"}});
        // A false logical, so the False and No renderings are checked.
        m_db->addItem(Collection, {{"Name", "Café"}, {"LimitedEdition", false}});
        m_db->addItem(Collection, {{"Name", "Bell"}});
        // Differs from "Bell" only in case, so the two must still get two files.
        m_db->addItem(Collection, {{"Name", "bell"}});
        m_db->addItem(Collection, {{"Name", "a/b:c?*"}});
        m_db->addItem(Collection, {{"Name", "12 Drummers"}});
        m_db->addItem(Collection, {{"Name", "..hidden"}});
        m_db->addItem(Collection, {{"Name", "日本の人形"}});
        m_db->addItem(Collection, {{"Name", "Bell #1 100%"}});
        // In the other collection, so absent from every report on Collection.
        m_db->addItem(QStringLiteral("Other"), {{"Name", "Not mine"}});
    }
    void cleanup()
    {
        // The sink and database are released before the folder is emptied.
        m_status.reset();
        m_db.reset();
        QDir(m_out.path()).removeRecursively();
        QDir().mkpath(m_out.path());
    }

    void singleTable_data()
    {
        QTest::addColumn<bool>("customFields");
        QTest::addColumn<int>("columns");
        // 21 columns without custom fields, 46 with them.
        QTest::newRow("without custom fields") << false << 21;
        QTest::newRow("with custom fields") << true << 46;
    }
    void singleTable()
    {
        QFETCH(bool, customFields);
        QFETCH(int, columns);
        HtmlReportWriter writer(m_db->dm());
        const QString path = outPath(QStringLiteral("table.htm"));
        // The single table is written to exactly the path given, and that is the only file in
        // written.
        const HtmlReportResult result = writer.write(settings(HtmlReportSettings::SingleTable, customFields), path);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.written, QStringList{path});
        QVERIFY(checkLineEnds(path));

        const HtmlPage page = HtmlPage::read(path);
        verifyOnlyPageMarkup(page);
        QCOMPARE(page.captionText, Collection + QStringLiteral(" Collection"));
        // One heading row plus the nine items of Collection.
        QCOMPARE(page.rows.size(), 1 + 9);
        QStringList headings;
        for (int n = 0; n < columns; ++n)
            headings.append(settings(0).labels[n]);
        QCOMPARE(page.rows.at(0), headings);
        QHash<QString, QStringList> byName;
        for (int r = 1; r < page.rows.size(); ++r) {
            QCOMPARE(page.rows.at(r).size(), columns);
            // Rows are keyed by their first cell, the item name.
            byName.insert(page.rows.at(r).at(0), page.rows.at(r));
        }
        const QStringList tricky = byName.value(Script);
        // The stored text read back unchanged proves it was escaped and not parsed as markup.
        QCOMPARE(tricky.at(1), QStringLiteral("\"quoted\" & <i>more</i>"));
        // A price of "12.5" is shown as "$12.50". In this table the dimension (15) and its measure
        // (16) are separate columns, and logicals read True or False.
        QCOMPARE(tricky.at(3), QStringLiteral("$12.50"));
        QCOMPARE(tricky.at(15), QStringLiteral("3"));
        QCOMPARE(tricky.at(16), QStringLiteral("Inches"));
        QCOMPARE(tricky.at(20), QStringLiteral("True"));
        QCOMPARE(byName.value(QStringLiteral("Café")).at(20), QStringLiteral("False"));
        QVERIFY(byName.contains(QStringLiteral("日本の人形")));
        QVERIFY(!byName.contains(QStringLiteral("Not mine")));
        if (customFields) {
            // Custom field columns follow the first 21.
            QCOMPARE(tricky.at(21), QStringLiteral("Ünïcødé"));
            QCOMPARE(tricky.at(44), QStringLiteral("True"));
        }
        // Exactly one status text was shown, and nothing is left on the status line.
        QCOMPARE(m_status->shown, QStringList{QString::fromLatin1(HtmlReportWriter::StatusText)});
        QVERIFY(m_status->current.isEmpty());
        verifySharedObjectsReset();
    }

    void letterTables()
    {
        HtmlReportWriter writer(m_db->dm());
        const QString index = outPath(QStringLiteral("Collection Index.HTM"));
        const HtmlReportResult result = writer.write(settings(HtmlReportSettings::AlphabeticalTables), index);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(checkLineEnds(index));

        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The line for A is either a link to A.HTM or the bare letter, each followed by a blank.
        const int first = lines.indexOf(QRegularExpression("^(<A HREF=\"A\\.HTM\">A</A>|A) $"));
        QVERIFY(first > 0);
        // The 26 lines from there hold A to Z in order, linked or not, and the link to "Other"
        // comes right after Z.
        for (int i = 0; i < 26; ++i)
            QVERIFY(lines.at(first + i).contains(QChar(u'A' + i)));
        QCOMPARE(lines.at(first + 26), QStringLiteral("<A HREF=\"Other.HTM\">Other</A> "));

        const HtmlPage page = HtmlPage::read(index);
        verifyOnlyPageMarkup(page);
        QCOMPARE(page.headings.last(), Collection + QStringLiteral(" Collection Index"));
        QStringList linked;
        for (const auto &link : page.links) {
            // Hrefs are percent-encoded, so they are decoded before being looked up in the output
            // folder.
            QVERIFY2(QFile::exists(outPath(QUrl::fromPercentEncoding(link.first.toUtf8()))), qPrintable(link.first));
            linked.append(link.second);
        }
        // Letters with items: A (a/b:c?*), B (Bell, bell, Bell #1 100%), C (Café); "<script>", digits,
        // dots and Japanese letters on the page "Other" after Z.
        QCOMPARE(linked, (QStringList{"A", "B", "C", "Other"}));
        // The index plus the A, B, C and Other pages.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files).size(), 5);
        const HtmlPage other = HtmlPage::read(outPath(QStringLiteral("Other.HTM")));
        verifyOnlyPageMarkup(other);
        QCOMPARE(other.captionText, Collection + QStringLiteral(" Collection Other"));
        // Other holds the four items whose names do not start with a Latin letter.
        QCOMPARE(other.rows.size(), 1 + 4);

        const HtmlPage b = HtmlPage::read(outPath(QStringLiteral("B.HTM")));
        verifyOnlyPageMarkup(b);
        QCOMPARE(b.captionText, Collection + QStringLiteral(" Collection B"));
        QCOMPARE(b.rows.size(), 1 + 3);
        // Without custom fields the letter tables have the same 21 columns as the single table.
        QCOMPARE(b.rows.at(0).size(), 21);
        verifySharedObjectsReset();
    }

    void itemPages_data()
    {
        QTest::addColumn<bool>("customFields");
        QTest::addColumn<int>("rows");
        QTest::newRow("without custom fields") << false << 18;
        // 18 field rows on an item page, plus 25 with custom fields.
        QTest::newRow("with custom fields") << true << 18 + 25;
    }
    void itemPages()
    {
        QFETCH(bool, customFields);
        QFETCH(int, rows);
        HtmlReportWriter writer(m_db->dm());
        const QString index = outPath(QStringLiteral("Detail Index.HTM"));
        const HtmlReportResult result =
            writer.write(settings(HtmlReportSettings::IndividualPages, customFields), index);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Nine item pages plus the index, which comes last in written.
        QCOMPARE(result.written.size(), 9 + 1);
        QCOMPARE(result.written.last(), index);
        // Every page is in the chosen folder, none written over another.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files).size(), 9 + 1);
        // No folders were made, so a '/' in a name did not turn into a path.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);

        const HtmlPage page = HtmlPage::read(index);
        verifyOnlyPageMarkup(page);
        QCOMPARE(page.links.size(), 9);
        QHash<QString, HtmlPage> pages;
        QSet<QString> files;
        for (const auto &link : page.links) {
            const QString path = outPath(QUrl::fromPercentEncoding(link.first.toUtf8()));
            QVERIFY2(QFile::exists(path), qPrintable(link.first));
            QVERIFY(checkLineEnds(path));
            files.insert(path);
            pages.insert(link.second, HtmlPage::read(path));
        }
        // Nine different files: the names differing only in case did not overwrite one another.
        QCOMPARE(files.size(), 9);
        QVERIFY(pages.contains(Script));
        QVERIFY(pages.contains(QStringLiteral("bell")));
        QVERIFY(pages.contains(QStringLiteral("日本の人形")));

        const HtmlPage tricky = pages.value(Script);
        QVERIFY(tricky.parsed);
        QVERIFY((tricky.elements - PageElements).isEmpty());
        QVERIFY((tricky.attributes - PageAttributes).isEmpty());
        // The page title is "Details for " followed by the name, and the only heading is the name.
        QCOMPARE(tricky.title, QStringLiteral("Details for ") + Script);
        QCOMPARE(tricky.headings, QStringList{Script});
        QCOMPARE(tricky.rows.size(), rows);
        QHash<QString, QString> fields;
        for (const QStringList &row : tricky.rows) {
            // Every row on an item page is a label and value pair.
            QCOMPARE(row.size(), 2);
            fields.insert(row.at(0), row.at(1));
        }
        const HtmlReportSettings s = settings(0);
        QCOMPARE(fields.value(s.labels[1]), QStringLiteral("\"quoted\" & <i>more</i>"));
        QCOMPARE(fields.value(s.labels[3]), QStringLiteral("$12.50"));
        // On item pages the dimension and its measure share one row, "3 Inches", and label 16 gets
        // no row of its own. Logicals read Yes or No instead of True or False.
        QCOMPARE(fields.value(s.labels[15]), QStringLiteral("3 Inches"));
        QCOMPARE(fields.value(s.labels[20]), QStringLiteral("Yes"));
        QVERIFY(!fields.contains(s.labels[16]));
        if (customFields) {
            QCOMPARE(fields.value(s.labels[21]), QStringLiteral("Ünïcødé"));
            // Label 43 is not set on this item and reads No.
            QCOMPARE(fields.value(s.labels[43]), QStringLiteral("No"));
            QCOMPARE(fields.value(s.labels[44]), QStringLiteral("Yes"));
        }
        QCOMPARE(tricky.pictures, (QStringList{"file:///C|/Pictures/vase.jpg", "file:///home/ann/my%20pics/%231.jpg"}));
        // An item without picture paths gets no img sources.
        QCOMPARE(pages.value(QStringLiteral("Café")).pictures, QStringList());
        // value(1) gives an empty string if the row were short, so a missing cell fails the
        // comparison instead of crashing.
        QCOMPARE(pages.value(QStringLiteral("Café")).rows.at(17).value(1), QStringLiteral("No"));

        verifySharedObjectsReset();
    }

    void notesAreText()
    {
        HtmlReportWriter writer(m_db->dm());
        QVERIFY(writer.write(settings(HtmlReportSettings::IndividualPages), outPath("Detail Index.HTM")).ok);
        const HtmlPage index = HtmlPage::read(outPath("Detail Index.HTM"));
        for (const auto &link : index.links) {
            if (link.second != Script)
                continue;
            QFile file(outPath(QUrl::fromPercentEncoding(link.first.toUtf8())));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Notes are escaped text: the tags and quotes turn into entities, the notes start
            // after a <br>, and two <br> and a CRLF close them.
            QVERIFY(text.contains(QStringLiteral("<br>&lt;b&gt;not bold&lt;/b&gt; &amp; &quot;so&quot;<br><br>\r\n")));
            QVERIFY(!text.contains(Script));
            return;
        }
        // Reached only when the index has no link named after the script item.
        QFAIL("no page for the item");
    }

    void failingFileStopsTheRun_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("before");
        QTest::newRow("table") << int(HtmlReportSettings::SingleTable) << "main.htm" << 0;
        QTest::newRow("letters") << int(HtmlReportSettings::AlphabeticalTables) << "B.HTM" << 1;
        // before counts the whole pages written ahead of the refused one: none for the table,
        // A.HTM for the letters, and four item pages before "Bell".
        QTest::newRow("pages") << int(HtmlReportSettings::IndividualPages) << "Bell.HTM" << 4;
    }
    void failingFileStopsTheRun()
    {
        QFETCH(int, layout);
        QFETCH(QString, refused);
        QFETCH(int, before);
        // A folder of the page's name: the page cannot be put in its place.
        QVERIFY(QDir(m_out.path()).mkdir(refused));
        HtmlReportWriter writer(m_db->dm());
        const HtmlReportResult result = writer.write(settings(layout), outPath(QStringLiteral("main.htm")));
        QVERIFY(!result.ok);
        // The error names the refused file with native separators, followed by the system's
        // reason.
        QVERIFY2(result.error.startsWith(
                     QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(outPath(refused)))),
                 qPrintable(result.error));
        QCOMPARE(result.written.size(), before);
        for (const QString &path : result.written)
            QVERIFY(QFile::exists(path));
        // Hidden files are counted too, so only the pages listed in written may be left in the
        // folder.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).size(), before);
        QVERIFY(m_status->current.isEmpty());
        // The status line is cleared exactly once, even though the run failed.
        QCOMPARE(m_status->clears, 1);
        verifySharedObjectsReset();
    }

    // The disk fills up at one page: the run stops there with the system's reason, the pages
    // before it are whole, and no empty or half page is left.
    void fullDiskStopsAtThePage_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("note");
        QTest::newRow("table") << int(HtmlReportSettings::SingleTable) << 1024 << QString();
        // The notes of "Big" make its page the first that does not fit.
        QTest::newRow("pages") << int(HtmlReportSettings::IndividualPages) << 8192
                               << " The 7 pages written before it are whole and stay. The index was not written.";
    }
    void fullDiskStopsAtThePage()
    {
        QFETCH(int, layout);
        QFETCH(int, limit);
        QFETCH(QString, note);
        // 20000 characters of notes are far past the 8192-byte limit, so this item's page is the
        // first that fails.
        m_db->addItem(Collection, {{"Name", "Big"}, {"Notes", QString(20000, u'n')}});
        // For the table the one file fails; for item pages the failure is Big's page, and the
        // index is never reached.
        const QString failed = layout == HtmlReportSettings::SingleTable ? outPath("x.htm") : outPath("Big.HTM");
        HtmlReportWriter writer(m_db->dm());
        HtmlReportResult result;
        {
            FileSizeLimit fileSize(limit);
            QVERIFY(fileSize.active);
            result = writer.write(settings(layout), outPath("x.htm"));
        }
        QVERIFY(!result.ok);
        // "File too large" is the system's text for a write past the file size limit. For item
        // pages the note reports the seven pages kept and the unwritten index.
        QCOMPARE(result.error, QStringLiteral("Cannot write %1: File too large. The file %1 has not been written.%2")
                                   .arg(QDir::toNativeSeparators(failed), note));
        const QStringList files = QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), result.written.size());
        for (const QString &path : result.written) {
            QFile page(path);
            QVERIFY(page.open(QIODevice::ReadOnly));
            // Each page listed in written is whole, down to its closing tags and line end.
            QVERIFY2(page.readAll().endsWith("</body></html>\r\n"), qPrintable(path));
        }
        // Neither the table nor the index is left behind, not even as an empty or cut file.
        QVERIFY(!QFile::exists(outPath("x.htm")));
        verifySharedObjectsReset();
    }

    void refusesTheDatabaseFile()
    {
        HtmlReportWriter writer(m_db->dm());
        const QString database = m_db->dm().databasePath();
        const QByteArray before = [&] {
            QFile f(database);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The target is the database file itself. The run must fail with a message and leave its
        // bytes as they were.
        const HtmlReportResult result = writer.write(settings(HtmlReportSettings::SingleTable), database);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QFile after(database);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    void digitsOnlyGiveNoLetterFiles()
    {
        m_db->addCollection(QStringLiteral("Numbers"));
        m_db->addItem(QStringLiteral("Numbers"), {{"Name", "1 Penny"}});
        m_db->addItem(QStringLiteral("Numbers"), {{"Name", "2 Pence"}});
        HtmlReportSettings s = settings(HtmlReportSettings::AlphabeticalTables);
        s.collection = QStringLiteral("Numbers");
        HtmlReportWriter writer(m_db->dm());
        // Every name in "Numbers" starts with a digit.
        QVERIFY(writer.write(s, outPath(QStringLiteral("Collection Index.HTM"))).ok);
        // No letter files; the items are on the page "Other".
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Collection Index.HTM", "Other.HTM"}));
        QFile file(outPath(QStringLiteral("Collection Index.HTM")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString letters;
        // Builds the 26 lines "A \r\n" to "Z \r\n": bare letters, since none has a page.
        for (char c = 'A'; c <= 'Z'; ++c)
            letters += QStringLiteral("%1 \r\n").arg(QChar::fromLatin1(c));
        QVERIFY(QString::fromUtf8(file.readAll())
                    .contains(letters + QStringLiteral("<A HREF=\"Other.HTM\">Other</A> \r\n")));
        // A heading row and both items.
        QCOMPARE(HtmlPage::read(outPath(QStringLiteral("Other.HTM"))).rows.size(), 1 + 2);
    }

    // Names that begin with an accented letter are under its base letter, the others on "Other":
    // every item of the collection is on exactly one page.
    void accentedNamesUnderTheirLetter()
    {
        const QString names = QStringLiteral("Names");
        m_db->addCollection(names);
        // Maps each name to the page it must land on. A letter with an accent or stroke goes under
        // its base letter; a Greek letter, a digit and an empty name go to "Other".
        const QHash<QString, QString> pageOf{{"Ábaco", "A"}, {"àlbum", "A"},        {"Äpfel", "A"},     {"Æsop", "A"},
                                             {"Émile", "E"}, {"Ørsted", "O"},       {"Łódź", "L"},      {"ßig", "S"},
                                             {"Zebra", "Z"}, {"42 Coins", "Other"}, {"Ωmega", "Other"}, {"", "Other"}};
        for (auto it = pageOf.cbegin(); it != pageOf.cend(); ++it)
            m_db->addItem(names, {{"Name", it.key()}});
        HtmlReportSettings s = settings(HtmlReportSettings::AlphabeticalTables);
        s.collection = names;
        HtmlReportWriter writer(m_db->dm());
        QVERIFY(writer.write(s, outPath(QStringLiteral("Collection Index.HTM"))).ok);
        const HtmlPage index = HtmlPage::read(outPath(QStringLiteral("Collection Index.HTM")));
        QStringList linked;
        for (const auto &link : index.links)
            linked.append(link.second);
        QCOMPARE(linked, (QStringList{"A", "E", "L", "O", "S", "Z", "Other"}));
        int rows = 0;
        for (const QString &page : linked) {
            const HtmlPage table = HtmlPage::read(outPath(page + QStringLiteral(".HTM")));
            for (int r = 1; r < table.rows.size(); ++r) {
                // An unknown name maps to "?", which matches no page and fails the check.
                QCOMPARE(pageOf.value(table.rows.at(r).at(0), QStringLiteral("?")), page);
                ++rows;
            }
        }
        // Rows total the map's size, and each row matched its page, so each item is on exactly one
        // page.
        QCOMPARE(rows, pageOf.size());
    }

    // A value holding markup never becomes markup, in any column of either table layout or any tag of
    // the item pages.
    void everyValueIsEscaped_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("customFields");
        QTest::addColumn<QString>("column");
        // The letter tables are run with custom fields only, which covers every column.
        const QList<QPair<int, bool>> layouts{{HtmlReportSettings::SingleTable, false},
                                              {HtmlReportSettings::SingleTable, true},
                                              {HtmlReportSettings::AlphabeticalTables, true},
                                              {HtmlReportSettings::IndividualPages, false},
                                              {HtmlReportSettings::IndividualPages, true}};
        for (const auto &[layout, custom] : layouts) {
            for (const QString &column : FieldCatalogue::itemColumns()) {
                if (FieldCatalogue::isMoneyColumn(column) || FieldCatalogue::isLogicalColumn(column) ||
                    column == u"ID" || column == u"Collection")
                    continue; // amounts, yes/no and keys hold no text
                // Rows are named by layout number, "custom" when set, and column name.
                QTest::addRow("%d%s %s", layout, custom ? " custom" : "", qPrintable(column))
                    << layout << custom << column;
            }
        }
    }
    void everyValueIsEscaped()
    {
        QFETCH(int, layout);
        QFETCH(bool, customFields);
        QFETCH(QString, column);
        // Holds a tag with an event attribute, a script, quotes, an existing entity and an inline
        // tag. Any of them left unescaped adds an element or attribute outside the sets.
        const QString markup = QStringLiteral("<svg onload=alert(1)><script>alert(2)</script>\"'&amp;<em>x</em>");
        const QString markedUp = QStringLiteral("Marked up");
        m_db->addCollection(markedUp);
        // Only this one column holds markup; the name is plain, so each run tests a single column.
        QVariantMap item{{"Name", "Anna"}};
        item.insert(column, markup);
        m_db->addItem(markedUp, item);
        HtmlReportSettings s = settings(layout, customFields);
        s.collection = markedUp;
        HtmlReportWriter writer(m_db->dm());
        const HtmlReportResult result = writer.write(s, outPath(QStringLiteral("main.htm")));
        QVERIFY2(result.ok, qPrintable(result.error));
        // Every written file is checked, the index included.
        for (const QString &path : result.written) {
            const HtmlPage page = HtmlPage::read(path);
            QVERIFY(page.parsed);
            QVERIFY2((page.elements - PageElements).isEmpty(),
                     qPrintable(path + u' ' + QStringList((page.elements - PageElements).values()).join(u',')));
            QVERIFY2((page.attributes - PageAttributes).isEmpty(),
                     qPrintable(path + u' ' + QStringList((page.attributes - PageAttributes).values()).join(u',')));
        }
    }

    // The notes keep their lines on an item page.
    void notesKeepTheirLines()
    {
        const QString lined = QStringLiteral("Lined");
        m_db->addCollection(lined);
        // CRLF, LF and CR each end one line of the notes.
        m_db->addItem(lined, {{"Name", "Anna"}, {"Notes", "First line\r\nSecond & last\nThird\rFourth"}});
        HtmlReportSettings s = settings(HtmlReportSettings::IndividualPages);
        s.collection = lined;
        HtmlReportWriter writer(m_db->dm());
        const HtmlReportResult result = writer.write(s, outPath(QStringLiteral("Detail Index.HTM")));
        QVERIFY2(result.ok, qPrintable(result.error));
        // The index is written last, so the first written file is the item page.
        QFile file(result.written.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll())
                    .contains(QStringLiteral("<br>First line<br>Second &amp; last<br>Third<br>Fourth<br><br>\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestHtmlReportWriter)
#include "TestHtmlReportWriter.moc"
