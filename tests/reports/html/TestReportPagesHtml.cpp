// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/HtmlPageReader.h"
#include "reports/ListRowSource.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/html/ReportPagesHtml.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// A laid-out report written as web pages: one file per page linked in a chain, texts escaped,
// pictures beside the pages, and nothing written where it must not be.
class TestReportPagesHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each slot with a _data twin runs once for every row that twin adds, and QFETCH reads that
    // row's columns by name.
    void pagesLinkedInAChain_data();
    void pagesLinkedInAChain();
    void valuesStayText_data();
    void valuesStayText();
    void xhtmlIsXml();
    void pageCountShapesAndRichText_data();
    void pageCountShapesAndRichText();
    void picturesBesideThePages();
    void picturesThatAreNoFiles();
    void unwritableFolder();
    void ownFilesRefused_data();
    void ownFilesRefused();
    void passesTheNuChecker_data();
    void passesTheNuChecker();
};

namespace {

using Flavour = ReportPagesHtml::Flavour;

// One page per row: the row's name, and its picture when it has one.
std::unique_ptr<ReportPages> onePagePerRow(const QList<QVariantList> &rows)
{
    // The title holds an ampersand and angle brackets, so each page's title must be escaped when
    // written and still read back as exactly this text.
    ReportDefinition d;
    d.title = QStringLiteral("Tom & <Jerry>");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 2;
    // newPageAfter ends the page after every detail band, so n rows give n pages, one file each;
    // the file counts in the tests below depend on this.
    detail.newPageAfter = true;
    // The picture box starts at x 1, y 0.5 and gets a 1 by 1 size on the next line; xhtmlIsXml
    // expects it written at left 1.5in and top 0.5in.
    ReportElement picture = ReportElement::value(ReportElement::Kind::Picture, QStringLiteral("Picture"), 1, 0.5);
    picture.box.setSize({1, 1});
    // The Name field shows the first column of each row, because the column list given to
    // ListRowSource below is in the same order as each row's values.
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0.25, 0.125), picture};
    d.bands = {detail};
    // The returned pointer owns the whole chain: ReportPages holds the paginator, and the
    // paginator holds the definition's row source.
    return std::make_unique<ReportPages>(std::make_unique<ReportPaginator>(
        d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name"), QStringLiteral("Picture")}, rows)));
}

// Every row gets an empty picture value, so these pages carry only text and no picture file is
// written beside them.
std::unique_ptr<ReportPages> namedPages(const QStringList &names)
{
    QList<QVariantList> rows;
    for (const QString &name : names)
        rows.append({name, QString()});
    return onePagePerRow(rows);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so a later contains() check fails instead
    // of the test stopping on an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HtmlPage readPage(const QString &path, Flavour flavour)
{
    const QByteArray bytes = readAll(path);
    // XHTML pages go to the XML reader and HTML pages to the HTML reader, so each page is read as
    // its flavour is meant to be read.
    return flavour == Flavour::Xhtml ? HtmlPage::parseXml(bytes) : HtmlPage::parse(bytes);
}

// The texts of every element, as a parser reads them.
QString pageText(const QString &path, Flavour flavour)
{
    const QByteArray bytes = readAll(path);
    // The libxml2 flags silence its error and warning output and stop network fetches. The names
    // "p.xhtml" and "p.htm" only label the buffer.
    xmlDocPtr doc = flavour == Flavour::Xhtml
                        ? xmlReadMemory(bytes.constData(), int(bytes.size()), "p.xhtml", nullptr,
                                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET)
                        : htmlReadMemory(bytes.constData(), int(bytes.size()), "p.htm", nullptr,
                                         HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    // An unparsable page returns a marker text that no expected string contains, so the caller's
    // contains() check fails.
    if (!doc)
        return QStringLiteral("<not parsed>");
    const QString text = HtmlPage::text(xmlDocGetRootElement(doc));
    // The text is copied into a QString before the tree is freed, so nothing returned points into
    // the freed document.
    xmlFreeDoc(doc);
    return text;
}

} // namespace

void TestReportPagesHtml::pagesLinkedInAChain_data()
{
    QTest::addColumn<Flavour>("flavour");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("previousLink");
    QTest::addColumn<QByteArray>("nextLink");

    // The first page keeps the chosen name and later pages add 2, 3 before the extension. Raw
    // bytes should show the link texts << and >> escaped.
    QTest::newRow("html") << Flavour::Html << "report.htm" << QStringList{"report.htm", "report2.htm", "report3.htm"}
                          << QByteArray(">&lt;&lt;</a>") << QByteArray(">&gt;&gt;</a>");
    // The space in the name checks that hrefs are percent-encoded; below they are compared with
    // QUrl::toPercentEncoding of each neighbour's file name.
    QTest::newRow("xhtml") << Flavour::Xhtml << "my report.xhtml"
                           << QStringList{"my report.xhtml", "my report2.xhtml", "my report3.xhtml"}
                           << QByteArray(">&lt;&lt;</a>") << QByteArray(">&gt;&gt;</a>");
}

void TestReportPagesHtml::pagesLinkedInAChain()
{
    QFETCH(Flavour, flavour);
    QFETCH(QString, fileName);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, previousLink);
    QFETCH(QByteArray, nextLink);
    QTemporaryDir dir;
    const auto pages = namedPages({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    QString error;
    int written = 0;
    // The database path names a file that does not exist in the output folder; written receives
    // the number of page files made.
    QVERIFY2(ReportPagesHtml::write(*pages, dir.filePath(fileName), flavour,
                                    dir.filePath(QStringLiteral("Curiodex.db")), &error, &written),
             qPrintable(error));
    QCOMPARE(written, 3);
    // Sorted by name, the folder holds exactly the three pages and nothing else.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);

    const QStringList names{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    for (int i = 0; i < files.size(); ++i) {
        const QString path = dir.filePath(files.at(i));
        const HtmlPage page = readPage(path, flavour);
        QVERIFY(page.parsed);
        QCOMPARE(page.title, QStringLiteral("Tom & <Jerry>"));
        // Row i's name must be on file i, so the pages keep the order of the rows.
        QVERIFY(pageText(path, flavour).contains(names.at(i)));
        QStringList hrefs;
        for (const auto &[href, text] : page.links)
            hrefs.append(href);
        QStringList expected;
        // Links are expected previous first, then next. For report2.htm the list is report.htm,
        // then report3.htm; the first page has only the next link and the last page only the
        // previous one.
        if (i > 0)
            expected.append(QUrl::toPercentEncoding(files.at(i - 1)));
        if (i + 1 < files.size())
            expected.append(QUrl::toPercentEncoding(files.at(i + 1)));
        QCOMPARE(hrefs, expected);
        const QByteArray bytes = readAll(path);
        // The raw bytes are searched because the parsed link text would not show whether << and >>
        // were escaped.
        QCOMPARE(bytes.contains(previousLink), i > 0);
        QCOMPARE(bytes.contains(nextLink), i + 1 < files.size());
    }
}

void TestReportPagesHtml::valuesStayText_data()
{
    QTest::addColumn<Flavour>("flavour");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    // Each case runs once per flavour, with a row name such as "html: markup".
    for (const Flavour flavour : {Flavour::Html, Flavour::Xhtml}) {
        const char *name = flavour == Flavour::Html ? "html" : "xhtml";
        // The markup must come out as visible text, not as a script element.
        QTest::addRow("%s: markup", name) << flavour << "<script>alert(1)</script>"
                                          << "<script>alert(1)</script>";
        QTest::addRow("%s: ampersand and quotes", name) << flavour << "Tom & \"Jerry\" &amp;"
                                                        << "Tom & \"Jerry\" &amp;";
        // The control character is dropped and the space after it kept, so "Bell\x07 Jar" shows as
        // "Bell Jar".
        QTest::addRow("%s: control character", name) << flavour << "Bell\x07 Jar"
                                                     << "Bell Jar";
        // Letters beyond ASCII must come through the file's encoding unchanged.
        QTest::addRow("%s: letters beyond ASCII", name) << flavour << "Tür, 茶碗"
                                                        << "Tür, 茶碗";
    }
}

void TestReportPagesHtml::valuesStayText()
{
    QFETCH(Flavour, flavour);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const auto pages = namedPages({value});
    QString error;
    // With one row, page.htm is the only page; write is called here without a count of written
    // files.
    QVERIFY2(ReportPagesHtml::write(*pages, path, flavour, dir.filePath(QStringLiteral("Curiodex.db")), &error),
             qPrintable(error));
    const HtmlPage page = readPage(path, flavour);
    QVERIFY(page.parsed);
    // No script element may appear among the elements the parser found, which shows the value
    // stayed text.
    QVERIFY(!page.elements.contains(QStringLiteral("script")));
    // The failure message prints the whole page text, so a mismatch can be read directly.
    QVERIFY2(pageText(path, flavour).contains(shown), qPrintable(pageText(path, flavour)));
}

void TestReportPagesHtml::xhtmlIsXml()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.xhtml"));
    // The red picture is 40 by 20 while its box is 1 inch square, so the img style below follows
    // the box, not the picture.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString picturePath = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(picture.save(picturePath));
    // Two rows give two pages. Only the first page, the one checked here, has the picture, and it
    // has only a link onward.
    const auto pages = onePagePerRow({{QStringLiteral("A & B"), picturePath}, {QStringLiteral("C"), QString()}});
    QString error;
    QVERIFY2(ReportPagesHtml::write(*pages, path, Flavour::Xhtml, dir.filePath(QStringLiteral("Curiodex.db")), &error),
             qPrintable(error));
    const HtmlPage page = HtmlPage::parseXml(readAll(path));
    QVERIFY(page.parsed);
    // The XML reader must find the XHTML 1.0 Transitional doctype and the XHTML namespace on the
    // root.
    QCOMPARE(page.doctype, QStringLiteral("-//W3C//DTD XHTML 1.0 Transitional//EN"));
    QCOMPARE(page.namespaceUri, QStringLiteral("http://www.w3.org/1999/xhtml"));
    QCOMPARE(page.pictures.size(), 1);
    // The first page's one link is the next link, and its text reads >> once parsed.
    QCOMPARE(page.links.size(), 1);
    QCOMPARE(page.links.front().second, QStringLiteral(">>"));
    const QByteArray bytes = readAll(path);
    // XHTML takes no Content-Type meta; the encoding is the XML declaration's.
    QVERIFY(!bytes.contains("http-equiv"));
    // Empty elements are closed with " />", which an XML reader needs.
    QVERIFY(bytes.contains("<meta charset=\"utf-8\" />"));
    // The picture is copied beside the page as page_1.png, the page's base name plus _1, with an
    // empty alt and an absolute position in inches.
    QVERIFY(bytes.contains("<img src=\"page_1.png\" alt=\"\" style=\"position:absolute; box-sizing:border-box; "
                           "left:1.5in; top:0.5in; width:1in; height:1in\" />"));
}

void TestReportPagesHtml::pageCountShapesAndRichText_data()
{
    QTest::addColumn<Flavour>("flavour");
    QTest::addColumn<QByteArray>("richText");
    // HTML keeps the rich text's own markup. XHTML expects the text in a pre-wrap div, where the
    // <br> has become a newline and the bold tag is gone.
    QTest::newRow("html") << Flavour::Html << QByteArray("<b>Bold</b>");
    QTest::newRow("xhtml") << Flavour::Xhtml << QByteArray("white-space:pre-wrap\">Bold\nand plain</div>");
}

void TestReportPagesHtml::pageCountShapesAndRichText()
{
    QFETCH(Flavour, flavour);
    QFETCH(QByteArray, richText);
    ReportDefinition d;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 1;
    detail.newPageAfter = true;
    // The rich text box is given width 3 and starts at 0,0 in the band.
    ReportElement rich = ReportElement::value(ReportElement::Kind::RichText, QStringLiteral("Notes"), 0, 0);
    rich.box.setWidth(3);
    ReportElement ellipse;
    ellipse.kind = ReportElement::Kind::Shape;
    ellipse.shape.kind = ReportShape::Kind::Ellipse;
    ellipse.shape.fillColor = Qt::yellow;
    // The ellipse starts at x 4 and is expected at left 4.5in, the same half-inch shift the
    // picture shows in xhtmlIsXml.
    ellipse.box = QRectF(4, 0, 1, 0.5);
    detail.elements = {rich, ellipse};
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.height = 0.5;
    ReportElement pageOf;
    pageOf.kind = ReportElement::Kind::SystemVariable;
    pageOf.variable = ReportElement::System::PageNofM;
    pageOf.box = QRectF(0, 0, 2, 0.2);
    footer.elements = {pageOf};
    d.bands = {detail, footer};
    // Two rows with newPageAfter make two pages, so the footer reads "Page 1 of 2" on notes.htm
    // and "Page 2 of 2" on notes2.htm.
    const QList<QVariantList> rows{{QStringLiteral("<b>Bold</b><br>and plain")}, {QStringLiteral("second")}};
    ReportPages pages(std::make_unique<ReportPaginator>(
        d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Notes")}, rows)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.htm"));
    QString error;
    QVERIFY2(ReportPagesHtml::write(pages, path, flavour, dir.filePath(QStringLiteral("Curiodex.db")), &error),
             qPrintable(error));
    const QByteArray first = readAll(path);
    QVERIFY(readPage(path, flavour).parsed);
    QVERIFY2(first.contains(richText), first.constData());
    // The expected style draws the ellipse as a div: a 1pt black border, a #ffff00 fill and
    // border-radius 50%.
    QVERIFY(first.contains("left:4.5in; top:0in; width:1in; height:0.5in; border:1.00pt solid #000000; "
                           "background-color:#ffff00; border-radius:50%\"></div>"));
    QVERIFY(pageText(path, flavour).contains(QStringLiteral("Page 1 of 2")));
    // The second page is read from notes2.htm, which follows the same numbering as in
    // pagesLinkedInAChain.
    QVERIFY(pageText(dir.filePath(QStringLiteral("notes2.htm")), flavour).contains(QStringLiteral("Page 2 of 2")));
}

void TestReportPagesHtml::picturesBesideThePages()
{
    QTemporaryDir source;
    // The source is half-transparent blue and its file name has a space, so the written picture
    // cannot be a plain copy under the same name.
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255, 128));
    const QString picturePath = source.filePath(QStringLiteral("half blue.png"));
    QVERIFY(picture.save(picturePath));

    QTemporaryDir dir;
    // Rows one and three have a picture and row two has none, so pictures are expected only beside
    // list.htm and list3.htm.
    const auto pages = onePagePerRow({{QStringLiteral("Vase"), picturePath},
                                      {QStringLiteral("Cup"), QString()},
                                      {QStringLiteral("Jug"), picturePath}});
    QString error;
    QVERIFY2(ReportPagesHtml::write(*pages, dir.filePath(QStringLiteral("list.htm")), Flavour::Html,
                                    dir.filePath(QStringLiteral("Curiodex.db")), &error),
             qPrintable(error));
    // Picture names follow their page's name. Sorted by name, list3_1.png comes before list_1.png
    // because '3' sorts before '_'.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name),
             (QStringList{"list3_1.png", "list_1.png"}));
    QCOMPARE(HtmlPage::read(dir.filePath(QStringLiteral("list.htm"))).pictures, QStringList{"list_1.png"});
    QVERIFY(HtmlPage::read(dir.filePath(QStringLiteral("list2.htm"))).pictures.isEmpty());
    QCOMPARE(HtmlPage::read(dir.filePath(QStringLiteral("list3.htm"))).pictures, QStringList{"list3_1.png"});

    // 8 bits for each of red, green and blue, no alpha: the PNG header's bit depth and colour type.
    const QByteArray png = readAll(dir.filePath(QStringLiteral("list_1.png")));
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(int(png.at(24)), 8);
    QCOMPARE(int(png.at(25)), 2);
    // The 30 by 30 source comes out at the box's size, so the picture is scaled to the box.
    const QImage written(dir.filePath(QStringLiteral("list_1.png")));
    QCOMPARE(written.size(), QSize(96, 96)); // the 1 inch box at 96 pixels an inch
}

// A picture value naming a pipe, an endless device or a folder would hang the report: only files
// are read, and such a box stays empty.
void TestReportPagesHtml::picturesThatAreNoFiles()
{
    QTemporaryDir source;
    const QString pipe = source.filePath(QStringLiteral("pipe.jpg"));
    // mkfifo makes a named pipe. Opening it for reading would wait until some process opened it
    // for writing.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = source.filePath(QStringLiteral("zero.png"));
    // The symlink gives /dev/zero, a device that never ends, a name ending in .png.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
    QTemporaryDir dir;
    const auto pages = onePagePerRow({{QStringLiteral("Pipe"), pipe},
                                      {QStringLiteral("Device"), device},
                                      {QStringLiteral("Folder"), source.path()}});
    QString error;
    QVERIFY2(ReportPagesHtml::write(*pages, dir.filePath(QStringLiteral("list.htm")), Flavour::Html,
                                    dir.filePath(QStringLiteral("Curiodex.db")), &error),
             qPrintable(error));
    // Only the three pages exist, so none of the three values produced a picture file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"list.htm", "list2.htm", "list3.htm"}));
}

void TestReportPagesHtml::unwritableFolder()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the first page cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/report.htm"));
    const auto pages = namedPages({QStringLiteral("One"), QStringLiteral("Two")});
    QString error;
    // written starts at -1, so the comparison shows write set it to 0 rather than leaving it
    // unchanged.
    int written = -1;
    QVERIFY(!ReportPagesHtml::write(*pages, path, Flavour::Html, dir.filePath(QStringLiteral("Curiodex.db")), &error,
                                    &written));
    QCOMPARE(written, 0);
    // The message begins with the path in native separators.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path))),
             qPrintable(error));
    // A failed write leaves no files behind in the output folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestReportPagesHtml::ownFilesRefused_data()
{
    QTest::addColumn<QString>("fileName");
    // Writing over the database itself or over the file beside it named with -journal must be
    // refused.
    QTest::newRow("database") << "Curiodex.db";
    QTest::newRow("its journal") << "Curiodex.db-journal";
}

void TestReportPagesHtml::ownFilesRefused()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Curiodex.db"));
    const QString target = dir.filePath(fileName);
    // Both files are filled with "stored" first. In the database row, database and target are the
    // same path, so one file is written twice.
    for (const QString &path : {database, target}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("stored");
    }
    const auto pages = namedPages({QStringLiteral("One"), QStringLiteral("Two")});
    QString error;
    QVERIFY(!ReportPagesHtml::write(*pages, target, Flavour::Html, database, &error));
    QVERIFY2(error.contains(QStringLiteral("own database")), qPrintable(error));
    // After the refusal, neither file has changed.
    QCOMPARE(readAll(target), QByteArray("stored"));
    QCOMPARE(readAll(database), QByteArray("stored"));
}

void TestReportPagesHtml::passesTheNuChecker_data()
{
    QTest::addColumn<Flavour>("flavour");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("html") << Flavour::Html << "report.htm";
    QTest::newRow("xhtml") << Flavour::Xhtml << "report.xhtml";
}

// The W3C's Nu HTML Checker, run offline from its jar where Java and the jar are on this machine
// (the npm package "vnu-jar" in the source folder or installed for all users, or CURIODEX_VNU_JAR).
void TestReportPagesHtml::passesTheNuChecker()
{
    QFETCH(Flavour, flavour);
    QFETCH(QString, fileName);
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    // The environment variable wins. The loop sets jar only while it is still empty, so the first
    // folder that holds the packaged jar is used.
    QString jar = qEnvironmentVariable("CURIODEX_VNU_JAR");
    const QString packaged = QStringLiteral("node_modules/vnu-jar/build/dist/vnu.jar");
    // Three places are searched in order: two levels above the test data folder, then
    // /usr/local/lib, then /usr/lib.
    for (const QString &place : {QStringLiteral(CURIODEX_TEST_DATA "/../.."), QStringLiteral("/usr/local/lib"),
                                 QStringLiteral("/usr/lib")})
        if (jar.isEmpty() && QFile::exists(place + u'/' + packaged))
            jar = place + u'/' + packaged;
    if (java.isEmpty() || jar.isEmpty())
        QSKIP("The Nu HTML Checker needs Java and vnu.jar (npm package vnu-jar)");

    // Pages with every kind of output: texts with markup characters, a picture, a shape, rich text,
    // the page count and the links between pages.
    QTemporaryDir source;
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString picturePath = source.filePath(QStringLiteral("blue.png"));
    QVERIFY(picture.save(picturePath));
    QTemporaryDir dir;
    QStringList files;
    // Three rows give three pages. Only the first has the picture, and its text holds every markup
    // character.
    const auto pages = onePagePerRow(
        {{QStringLiteral("A & <B> \"C\""), picturePath}, {QStringLiteral("Tür, 茶碗"), QString()}, {QStringLiteral("Last"), QString()}});
    QString error;
    QVERIFY2(ReportPagesHtml::write(*pages, dir.filePath(fileName), flavour, dir.filePath(QStringLiteral("Curiodex.db")),
                                    &error),
             qPrintable(error));
    // The picture beside the first page also starts with "report", so .png files are left out to
    // give only the pages.
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("report*")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QStringLiteral(".png")))
            files.append(dir.filePath(name));
    QCOMPARE(files.size(), 3);

    QProcess checker;
    // --errors-only makes only errors count, and every page file is passed to one run of the
    // checker.
    checker.start(java, QStringList{QStringLiteral("-jar"), jar, QStringLiteral("--errors-only")} + files);
    // -1 waits for the checker to finish with no time limit.
    QVERIFY(checker.waitForFinished(-1));
    const QString said = QString::fromUtf8(checker.readAllStandardError() + checker.readAllStandardOutput());
    // The test passes only on a normal exit with code 0; otherwise the checker's output becomes
    // the failure message.
    QVERIFY2(checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0, qPrintable(said));
}

QTEST_MAIN(TestReportPagesHtml)
#include "TestReportPagesHtml.moc"
