// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/QuickReport.h"
#include "reports/custom/StarterReports.h"
#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/engine/ReportTextFit.h"
#include "reports/printed/PrintedReport.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

// Texts are drawn inside their boxes: cut with an ellipsis, amounts shrunk first; and on every
// report, filled with the longest values the item form takes, no two printed words overlap.
class TestReportTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
    void wordsNeverOverlap_data();
    void wordsNeverOverlap();
};

namespace {

// fit appends this single character, U+2026, to any text it cuts.
const QString Ellipsis = QString(QChar(0x2026));

// Measures text in inches at the given point size, with the same font and measuring device that
// fitting uses. The advance in device units is divided by MeasuringDpi.
qreal widthOf(const QString &text, const ReportTextStyle &style, qreal size)
{
    ReportTextStyle sized = style;
    sized.pointSize = size;
    return QFontMetricsF(ReportFont::font(sized), const_cast<QPaintDevice *>(&ReportFont::measuringDevice()))
               .horizontalAdvance(text) /
           ReportFont::MeasuringDpi;
}

struct Word
{
    QRectF box;
    QString text;
};

// The words of each page of a PDF, with their boxes in points, as pdftotext reads them.
QList<QList<Word>> wordsOf(const QString &pdf, QString *error)
{
    // An empty path means pdftotext is not on the search path. The error is set and an empty list
    // is returned, which the caller reports.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        *error = QStringLiteral("pdftotext is missing: run scripts/install-deps");
        return {};
    }
    QProcess reader;
    // "-bbox-layout" makes pdftotext print XHTML whose page and word elements carry xMin, yMin,
    // xMax and yMax, and "-" sends it to standard output.
    reader.start(pdftotext, {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    // The process gets up to 60 seconds. A timeout or a non-zero exit code counts as failure, with
    // its error output kept.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: ") + QString::fromUtf8(reader.readAllStandardError());
        return {};
    }
    QList<QList<Word>> pages;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each page start element opens a new list. A word seen before any page is skipped, so
        // pages.last() is never called on an empty list.
        if (xml.name() == u"page") {
            pages.append(QList<Word>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            // readElementText consumes the word's text up to its end tag before parsing goes on.
            pages.last().append({QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return pages;
}

// Every text column at the most characters the item form takes, wide letters and long words; amounts
// of twelve digits, so that the totals of three items have twelve digits too.
QVariantMap longestItem(int n)
{
    QVariantMap item;
    for (int field = 0; field < FieldCatalogue::FieldCount; ++field) {
        const QString column = FieldCatalogue::column(field);
        switch (FieldCatalogue::entryKind(field)) {
        case FieldCatalogue::EntryKind::Money:
            // Item 1 is negative and the others positive, so the three amounts total
            // -333333333333.33 + 2 × 333333333333.33 = 333333333333.33, still twelve digits.
            item.insert(column, n == 1 ? QStringLiteral("-333333333333.33") : QStringLiteral("333333333333.33"));
            break;
        case FieldCatalogue::EntryKind::CheckBox:
            item.insert(column, 1);
            break;
        default: {
            const int length = FieldCatalogue::maxLength(field);
            // Item 0 fills each text column with W's. The others repeat "Wide Mouthed Vase " cut
            // to the column's maximum length and trimmed; for a maximum of 10 that gives "Wide
            // Mouth".
            const QString word = n == 0 ? QStringLiteral("W") : QStringLiteral("Wide Mouthed Vase ");
            item.insert(column, word.repeated(length).left(length).trimmed());
        }
        }
    }
    // These are set after the loop, so they replace anything the loop put under the same names.
    // Notes gets 40 copies of one sentence.
    item.insert(QStringLiteral("DMeasure"), QStringLiteral("In."));
    item.insert(QStringLiteral("WMeasure"), QStringLiteral("Lbs."));
    item.insert(QStringLiteral("Notes"), QStringLiteral("Bought at the Wednesday market. ").repeated(40));
    return item;
}

} // namespace

void TestReportTextFit::fit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<bool>("kept");   // the text is shown whole
    QTest::addColumn<bool>("shrunk"); // in a smaller size

    const QString name = QString(40, u'W');
    const QString total = QStringLiteral("$249,137,149,137.17");
    // Widths and heights are in inches, and a height of 0 marks a single-line row. An amount of
    // $249,137,149,137.17 fits 1 inch only when shrunk, and at 0.5 inch it is cut even at the
    // smallest size.
    QTest::newRow("fits") << QStringLiteral("Penny Black") << 2.0 << 0.0 << false << false << true << false;
    QTest::newRow("long name cut") << name << 1.69 << 0.0 << false << false << false << false;
    QTest::newRow("amount shrinks") << total << 1.0 << 0.0 << false << true << true << true;
    QTest::newRow("amount cut at the smallest size") << total << 0.5 << 0.0 << false << true << false << true;
    QTest::newRow("text never shrinks") << total << 1.0 << 0.0 << false << false << false << false;
    // A height of 0.33 inch allows only as many lines as fit at the style's line height. The long
    // word has to break and lose its last line to the ellipsis.
    QTest::newRow("heading wraps within its lines")
        << QStringLiteral("Total Purchase Price") << 1.0 << 0.33 << true << false << true << false;
    QTest::newRow("long word breaks, last line cut") << QStringLiteral("Purchase_price_including_every_tax_and_fee")
                                                     << 1.0 << 0.33 << true << false << false << false;
}

void TestReportTextFit::fit()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(bool, wordWrap);
    QFETCH(bool, shrink);
    QFETCH(bool, kept);
    QFETCH(bool, shrunk);
    const ReportTextStyle style;
    const ReportTextFit::Fitted fitted = ReportTextFit::fit(text, style, QSizeF(width, height), wordWrap, shrink);
    // kept means the text came back unchanged, and shrunk means the size fell below the style's
    // default. The size may never fall below MinimumPointSize.
    QCOMPARE(fitted.text == text, kept);
    QCOMPARE(fitted.size < style.pointSize, shrunk);
    QVERIFY(fitted.size >= ReportTextFit::MinimumPointSize);
    if (!kept)
        QVERIFY2(fitted.text.endsWith(Ellipsis), qPrintable(fitted.text));
    // As the drawing's word wrap breaks it.
    const QStringList lines =
        wordWrap ? ReportTextFit::wrappedLines(fitted.text, ReportFont::font(style), width * ReportFont::MeasuringDpi)
                 : QStringList{fitted.text};
    // Lines must fit the height, taken as height divided by line height and rounded down, but at
    // least one. This is why rows with height 0 still allow their single line.
    QVERIFY(lines.size() <= std::max(1, int(height / ReportFont::lineHeight(style))));
    for (const QString &line : lines)
        QVERIFY2(widthOf(line, style, fitted.size) <= width, qPrintable(line));
}

void TestReportTextFit::wordsNeverOverlap_data()
{
    QTest::addColumn<QString>("report");
    // Rows cover every printed report kind, every starter layout by name, and a quick report built
    // in the test.
    for (const QString &kind : PrintedReport::kindNames())
        QTest::newRow(qPrintable(kind)) << kind;
    for (const ReportLayout &layout : StarterReports::layouts())
        QTest::newRow(qPrintable(layout.name)) << layout.name;
    QTest::newRow("quick report") << QStringLiteral("quick");
}

void TestReportTextFit::wordsNeverOverlap()
{
    QFETCH(QString, report);
    TestDatabase db;
    const QString collection = QStringLiteral("Wonderful Wide Whatnots");
    db.addCollection(collection);
    qint64 firstId = -1;
    for (int n = 0; n < 3; ++n) {
        const qint64 id = db.addItem(collection, longestItem(n));
        // Keeps the id of the first added item (n = 0) for the single-item print below.
        firstId = firstId < 0 ? id : firstId;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString error;

    // A name that is a printed report kind renders through the paginator. Any other name is a
    // starter layout or "quick", rendered through the custom report run.
    if (const std::optional<PrintedReport::Kind> kind = PrintedReport::kindFromName(report)) {
        PrintedReport::Request request;
        request.kind = *kind;
        request.collection = collection;
        request.includeDescription = true;
        request.reportTitle = QStringLiteral("Whatnots, Widgets and Wonders of the Wide World");
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
            request.labels.append(FieldCatalogue::defaultLabel(n));
        ReportPaginator paginator(PrintedReport::definition(request), PrintedReport::rows(db.dm().database(), request));
        QVERIFY2(ReportPdfWriter::writeFile(paginator, pdf, db.dm().databasePath(), &error), qPrintable(error));
        if (*kind == PrintedReport::Kind::ItemDetails) { // the item form's Print too
            request.itemId = firstId;
            ReportPaginator single(PrintedReport::definition(request),
                                   PrintedReport::rows(db.dm().database(), request));
            const QString itemPdf = dir.filePath(QStringLiteral("item.pdf"));
            QVERIFY2(ReportPdfWriter::writeFile(single, itemPdf, db.dm().databasePath(), &error), qPrintable(error));
            // The whole-collection file is removed first because QFile::rename does not overwrite
            // an existing file. Only the single-item print is then checked.
            QVERIFY(QFile::remove(pdf) && QFile::rename(itemPdf, pdf));
        }
    } else {
        DataDictionary dictionary;
        QVERIFY2(CustomReportRun::prepare(db.dm(), collection, &dictionary, &error), qPrintable(error));
        ReportLayout layout;
        if (report == u"quick") {
            QuickReportChoices choices;
            choices.name = QStringLiteral("Whatnots by Manufacturer");
            choices.columns = {QStringLiteral("Name"),         QStringLiteral("Manufacturer"),
                               QStringLiteral("RetailPrice"),  QStringLiteral("PurchasePrice"),
                               QStringLiteral("CurrentValue"), QStringLiteral("InsuredValue")};
            choices.groupColumn = QStringLiteral("Series");
            QVERIFY2(QuickReport::build(dictionary, choices, &layout, &error), qPrintable(error));
        } else {
            // Picks the starter layout whose name matches the row.
            for (const ReportLayout &starter : StarterReports::layouts())
                if (starter.name == report)
                    layout = starter;
        }
        std::unique_ptr<ReportPages> pages =
            CustomReportRun::pages(db.dm().databasePath(), dictionary, layout, collection, &error);
        QVERIFY2(pages, qPrintable(error));
        QVERIFY2(ReportPdfWriter::writeFile(*pages, pdf, db.dm().databasePath(), &error), qPrintable(error));
    }

    const QList<QList<Word>> pages = wordsOf(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!pages.isEmpty());
    int words = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<Word> &list = pages.at(p);
        words += int(list.size());
        // Each pair of words on a page is compared once, j starting past i.
        for (int i = 0; i < list.size(); ++i) {
            for (int j = i + 1; j < list.size(); ++j) {
                // Boxes that only touch (lines set one below the other) are not an overlap.
                const QRectF common = list.at(i).box.intersected(list.at(j).box);
                // A clash needs an intersection at least 0.2 points both wide and high. This
                // tolerates rounding in the boxes pdftotext reports.
                QVERIFY2(common.width() < 0.2 || common.height() < 0.2,
                         qPrintable(QStringLiteral("page %1: \"%2\" overlaps \"%3\"")
                                        .arg(p + 1)
                                        .arg(list.at(i).text, list.at(j).text)));
            }
        }
    }
    // More than ten words makes sure the PDF really held text, so a blank output cannot pass the
    // overlap check unnoticed.
    QVERIFY(words > 10);
}

QTEST_MAIN(TestReportTextFit)
#include "TestReportTextFit.moc"
