// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/printed/PrintedReport.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The six printed reports laid out from a database: texts, places, fonts, page breaks and totals.
class TestPrintedReport : public QObject
{
    Q_OBJECT

private:
    using Kind = PrintedReport::Kind;

    // Lays out every page of a printed report with a US English locale, so amounts read like
    // "$1,234.50" whatever the machine's locale. Pages are pulled until nextPage returns no value.
    // A paginator error is only logged, and whatever pages were produced are returned.
    QList<LaidOutPage> layOut(TestDatabase &db, const PrintedReport::Request &request)
    {
        ReportPaginator::Options options;
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        ReportPaginator paginator(PrintedReport::definition(request), PrintedReport::rows(db.dm().database(), request),
                                  options);
        QList<LaidOutPage> pages;
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            pages.append(*page);
        if (!paginator.error().isEmpty())
            qWarning("%s", qPrintable(paginator.error()));
        return pages;
    }

    // Every request gets the title "My Things", which the value lists show at the top left.
    static PrintedReport::Request request(Kind kind, const QString &collection = QStringLiteral("Coins"))
    {
        PrintedReport::Request r;
        r.kind = kind;
        r.collection = collection;
        r.reportTitle = QStringLiteral("My Things");
        return r;
    }

    // Item fields for a name and four amounts, given as strings; the last three amounts default to
    // "0".
    static QVariantMap values(const QString &name, const QString &retail, const QString &purchase = QStringLiteral("0"),
                              const QString &current = QStringLiteral("0"),
                              const QString &insured = QStringLiteral("0"))
    {
        return {{QStringLiteral("Name"), name},
                {QStringLiteral("RetailPrice"), retail},
                {QStringLiteral("PurchasePrice"), purchase},
                {QStringLiteral("CurrentValue"), current},
                {QStringLiteral("InsuredValue"), insured}};
    }

    // Checks an element's top-left corner to within 1e-9, in the page units the tests use, and
    // names the text, the page and both positions on failure.
    static void verifyAt(const LaidOutPage &page, const QString &text, qreal left, qreal top)
    {
        const PlacedElement *e = page.find(text);
        QVERIFY2(e, qPrintable(QStringLiteral("no \"%1\" on page %2").arg(text).arg(page.number)));
        QVERIFY2(qAbs(e->box.left() - left) < 1e-9 && qAbs(e->box.top() - top) < 1e-9,
                 qPrintable(QStringLiteral("\"%1\" at %2, %3 instead of %4, %5")
                                .arg(text)
                                .arg(e->box.left())
                                .arg(e->box.top())
                                .arg(left)
                                .arg(top)));
    }

    // Counts the pages on which find locates the text, at most one per page however often the text
    // appears.
    static int pagesWith(const QList<LaidOutPage> &pages, const QString &text)
    {
        int n = 0;
        for (const LaidOutPage &page : pages)
            n += page.find(text) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // Expected heading places, as offsets from the 0.5 left margin. The basic list starts with a
    // bold "Item Count" at 0.25 and the summary list with "Name" at 0; the four value headings
    // follow at the listed offsets on the given top line.
    void valueListHeadingsFollowTheLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<qreal>("firstLeft");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<QList<qreal>>("lefts");
        QTest::newRow("basic") << int(Kind::BasicValue) << QStringLiteral("Item Count") << 0.25 << 0.83
                               << QList<qreal>{1.25, 2.83, 4.58, 6.17};
        QTest::newRow("summary") << int(Kind::SummaryValue) << QStringLiteral("Name") << 0.0 << 0.67
                                 << QList<qreal>{2.25, 3.5, 4.99, 6.32};
    }
    void valueListHeadingsFollowTheLabels()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(qreal, firstLeft);
        QFETCH(qreal, top);
        QFETCH(QList<qreal>, lefts);
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        PrintedReport::Request r = request(Kind(kind));
        // Every label is replaced by "Field n". The value headings must show labels 3 to 6, and no
        // default text such as "Retail Price" may appear.
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
            r.labels.append(QStringLiteral("Field %1").arg(n));
        const QList<LaidOutPage> pages = layOut(db, r);
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        verifyAt(page, first, 0.5 + firstLeft, top);
        QVERIFY(page.find(first)->style.bold);
        for (int i = 0; i < 4; ++i)
            verifyAt(page, QStringLiteral("Field %1").arg(3 + i), 0.5 + lefts.at(i), top);
        verifyAt(page, QStringLiteral("My Things"), 0.5, 0.17);
        const QString name =
            kind == int(Kind::BasicValue) ? QStringLiteral("Basic Coins Value") : QStringLiteral("Summary Coins Value");
        // Title and name share the line: the name right-aligned in the right half, up to the right edge.
        verifyAt(page, name, 0.5 + 3.75, 0.17);
        QCOMPARE(page.find(name)->alignment, Qt::AlignRight);
        QCOMPARE(page.find(name)->box.right(), 8.0);
        QVERIFY(page.find(QStringLiteral("My Things"))->box.right() < 0.5 + 3.75);
        QVERIFY(!page.find(QStringLiteral("Retail Price")));
    }

    // Ten items with the same amounts check that totals are summed before rounding. 10 × 0.1
    // prints $1.00; 10 × -2.5 prints ($25.00), a negative in parentheses; 10 × 1234567.891 prints
    // $12,345,678.91; and 10 × 0.0049 = 0.049 prints $0.05, though one item's 0.0049 would round
    // to $0.00.
    void summaryValueListTotalsExactly()
    {
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        db.addCollection(QStringLiteral("Stamps"));
        // Names run from Coin 9 down to Coin 0 in insertion order, so finding Coin 0 on the first
        // line shows the list is sorted by name; the Stamps item belongs to another collection and
        // must not appear.
        for (int i = 0; i < 10; ++i)
            db.addItem(QStringLiteral("Coins"),
                       values(QStringLiteral("Coin %1").arg(9 - i), QStringLiteral("0.1"), QStringLiteral("-2.5"),
                              QStringLiteral("1234567.891"), QStringLiteral("0.0049")));
        db.addItem(QStringLiteral("Stamps"), values(QStringLiteral("Stamp"), QStringLiteral("1000")));
        const QList<LaidOutPage> pages = layOut(db, request(Kind::SummaryValue));
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        // One line per item in name order, 1/6 in apart below the 1.01 in header.
        verifyAt(page, QStringLiteral("Coin 0"), 0.5, 1.01);
        // Lines are 1/6 apart starting at 1.01, so Coin 9 sits at 1.01 + 9/6 = 2.51, and the grand
        // total, after ten lines and a 0.17 gap, sits at 1.01 + 10/6 + 0.17 ≈ 2.85.
        verifyAt(page, QStringLiteral("Coin 9"), 0.5, 1.01 + 9.0 / 6.0);
        const PlacedElement *grand = page.find(QStringLiteral("Grand Total (10 Items)"));
        QVERIFY(grand);
        QVERIFY(grand->style.bold);
        QCOMPARE(grand->box.top(), 1.01 + 10.0 / 6.0 + 0.17);
        verifyAt(page, QStringLiteral("$1.00"), 0.5 + 2.25, grand->box.top());
        verifyAt(page, QStringLiteral("($25.00)"), 0.5 + 3.5, grand->box.top());
        verifyAt(page, QStringLiteral("$12,345,678.91"), 0.5 + 4.99, grand->box.top());
        verifyAt(page, QStringLiteral("$0.05"), 0.5 + 6.32, grand->box.top());
        // A detail amount is blue and starts at its column's left edge, 5.49. Because it is
        // right-aligned, it must end before the next column at 6.82.
        const PlacedElement *detail = page.find(QStringLiteral("$1,234,567.89"));
        QVERIFY(detail);
        QCOMPARE(detail->style.color, QColor(Qt::blue));
        QCOMPARE(detail->box.left(), 0.5 + 4.99);
        // Amounts are right-aligned in their columns, which end before the next column begins.
        QCOMPARE(detail->alignment, Qt::AlignRight);
        QVERIFY(detail->box.right() < 0.5 + 6.32);
        // The name column must end before 2.74, short of the Retail column at 2.75.
        QVERIFY(page.find(QStringLiteral("Coin 0"))->box.right() < 0.5 + 2.24);
        QVERIFY(!page.find(QStringLiteral("Stamp")));
        // The footer in thirds: date at the left, title centred, page number right-aligned at the right edge.
        verifyAt(page, QStringLiteral("Page 1"), 0.5 + 5.0, 10.5 + 0.08);
        QCOMPARE(page.find(QStringLiteral("Page 1"))->box.right(), 8.0);
        verifyAt(page, PrintedReport::defaultProductTitle(), 0.5 + 2.5, 10.5 + 0.08);
        QCOMPARE(page.find(PrintedReport::defaultProductTitle())->box.center().x(), 0.5 + 3.75);
    }

    // Each report kind runs over a collection with no items and must give one page with the report
    // name, the page footer and, where the kind has one, its summary line; the item details report
    // has no summary line.
    void emptyReports_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("name");
        QTest::newRow("basic") << int(Kind::BasicValue) << QStringLiteral("0") << QStringLiteral("Basic Coins Value");
        QTest::newRow("summary") << int(Kind::SummaryValue) << QStringLiteral("Grand Total (0 Items)")
                                 << QStringLiteral("Summary Coins Value");
        QTest::newRow("all basic") << int(Kind::CollectionValueBasic) << QStringLiteral("0")
                                   << QStringLiteral("Basic Collection Value");
        QTest::newRow("all summary") << int(Kind::CollectionValueSummary) << QStringLiteral("Grand Total")
                                     << QStringLiteral("Collection Value Summary");
        QTest::newRow("all details") << int(Kind::CollectionValueDetails) << QStringLiteral("Grand Total (0 Items)")
                                     << QStringLiteral("Collection Value Details");
        QTest::newRow("item details") << int(Kind::ItemDetails) << QString() << QStringLiteral("Item Details Report");
    }
    void emptyReports()
    {
        QFETCH(int, kind);
        QFETCH(QString, summary);
        QFETCH(QString, name);
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        const QList<LaidOutPage> pages = layOut(db, request(Kind(kind)));
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        QVERIFY(page.find(name));
        QVERIFY(page.find(QStringLiteral("Page 1")));
        if (!summary.isEmpty()) {
            QVERIFY(page.find(summary));
            // On the empty page, the totals must print as $0.00 exactly four times.
            int zeros = 0;
            for (const PlacedElement &e : page.elements)
                zeros += e.text == u"$0.00" ? 1 : 0;
            QCOMPARE(zeros, 4);
        }
    }

    // Two items: Beta with two lines of notes and Alpha without. With descriptions, each item
    // takes a page of fields and a page for its description block, 4 in all; without, one page
    // each. A report for a single item shows its description although includeDescription is false.
    void itemDetailsPageBreaks_data()
    {
        QTest::addColumn<bool>("includeDescription");
        QTest::addColumn<bool>("singleItem");
        QTest::addColumn<int>("pages");
        QTest::newRow("with description") << true << false << 4;
        QTest::newRow("without description") << false << false << 2;
        QTest::newRow("single item, never asked") << false << true << 2;
    }
    void itemDetailsPageBreaks()
    {
        QFETCH(bool, includeDescription);
        QFETCH(bool, singleItem);
        QFETCH(int, pages);
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        QVariantMap first = values(QStringLiteral("Beta"), QStringLiteral("1"));
        first.insert(QStringLiteral("Notes"), QStringLiteral("Struck in 1901.\nSecond line"));
        const qint64 id = db.addItem(QStringLiteral("Coins"), first);
        db.addItem(QStringLiteral("Coins"), values(QStringLiteral("Alpha"), QStringLiteral("2")));
        PrintedReport::Request r = request(Kind::ItemDetails);
        r.includeDescription = includeDescription;
        if (singleItem)
            r.itemId = id;
        const QList<LaidOutPage> laidOut = layOut(db, r);
        QCOMPARE(laidOut.size(), pages);
        const bool described = includeDescription || singleItem;
        // With descriptions on, both items get a Description heading but only Beta gets the notes
        // text; a single-item report has one heading.
        QCOMPARE(pagesWith(laidOut, QStringLiteral("Description")), described ? (singleItem ? 1 : 2) : 0);
        QCOMPARE(pagesWith(laidOut, QStringLiteral("Struck in 1901.")), described ? 1 : 0);
        if (described) {
            // The description block starts at the top of the page after the item's fields.
            const LaidOutPage &page = laidOut.at(singleItem ? 1 : 3);
            verifyAt(page, QStringLiteral("Description"), 0.5, 0.76);
            verifyAt(page, QStringLiteral("Struck in 1901."), 0.5, 0.76 + 0.33);
            // The second line of notes is placed below the first.
            QVERIFY(page.find(QStringLiteral("Second line"))->box.top() > 0.76 + 0.33);
        }
        QCOMPARE(pagesWith(laidOut, QStringLiteral("Item Details Report")), pages);
    }

    void itemDetailsFieldBlock()
    {
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        QVariantMap item = values(QStringLiteral("Penny"), QStringLiteral("1234.5"));
        item.insert(QStringLiteral("Manufacturer"), QStringLiteral("Mint"));
        item.insert(QStringLiteral("Series"), QStringLiteral("Wheat"));
        item.insert(QStringLiteral("Dimensions"), QStringLiteral("12"));
        item.insert(QStringLiteral("DMeasure"), QStringLiteral("In."));
        item.insert(QStringLiteral("Check2"), true);
        item.insert(QStringLiteral("Text1"), QStringLiteral("first custom"));
        db.addItem(QStringLiteral("Coins"), item);
        PrintedReport::Request r = request(Kind::ItemDetails);
        r.includeDescription = false;
        r.labels = QStringList(FieldCatalogue::FieldCount, QString());
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
            r.labels[n] = FieldCatalogue::defaultLabel(n);
        r.labels[17] = QStringLiteral("Heft");
        const QList<LaidOutPage> pages = layOut(db, r);
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        const qreal top = 0.76;
        const qreal line = 1.0 / 6.0;
        verifyAt(page, QStringLiteral("My Collection"), 0.5, 0.17);
        verifyAt(page, QStringLiteral("Name"), 0.5, top);
        QVERIFY(page.find(QStringLiteral("Name"))->style.bold);
        verifyAt(page, QStringLiteral("Penny"), 0.5 + 1.75, top);
        QVERIFY(!page.find(QStringLiteral("Penny"))->style.bold);
        verifyAt(page, QStringLiteral("Mint"), 2.25, top + line);
        verifyAt(page, QStringLiteral("Wheat"), 2.25, top + 2 * line);
        verifyAt(page, QStringLiteral("$1,234.50"), 2.25, top + 3 * line);
        verifyAt(page, QStringLiteral("12 In."), 2.25, top + 15 * line);
        verifyAt(page, QStringLiteral("Heft"), 0.5, top + 16 * line);
        verifyAt(page, QStringLiteral("Limited Edition"), 0.5, top + 18 * line);
        verifyAt(page, QStringLiteral("Text1"), 0.5 + 3.75, top);
        verifyAt(page, QStringLiteral("first custom"), 0.5 + 5.49, top);
        verifyAt(page, QStringLiteral("Checkbox3"), 0.5 + 3.75, top + 24 * line);
        // Only Check2 was set, so one Yes and three No show that four check fields are printed.
        int yes = 0;
        int no = 0;
        for (const PlacedElement &e : page.elements) {
            yes += e.text == u"Yes" ? 1 : 0;
            no += e.text == u"No" ? 1 : 0;
        }
        QCOMPARE(yes, 1);
        QCOMPARE(no, 3);
        // The item details footer is at 11 - 0.42 + 0.08 = 10.66, lower than the 10.58 of the
        // value lists.
        verifyAt(page, QStringLiteral("Page 1"), 0.5 + 5.0, 11 - 0.42 + 0.08);
    }

    // A 400 × 100 red picture, a missing file, an unreadable file and a tall picture go in slots
    // 1, 2, 3 and 6; slots 4 and 5 have no path.
    void itemDetailsPictures()
    {
        QTemporaryDir dir;
        const QString wide = dir.filePath(QStringLiteral("wide.png"));
        QImage picture(400, 100, QImage::Format_RGB888);
        picture.fill(Qt::red);
        QVERIFY(picture.save(wide));
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        QVariantMap item = values(QStringLiteral("Penny"), QStringLiteral("1"));
        item.insert(QStringLiteral("Image1"), wide);
        item.insert(QStringLiteral("Image2"), dir.filePath(QStringLiteral("missing.png")));
        item.insert(QStringLiteral("Image3"), QStringLiteral(CURIODEX_TEST_DATA "/pictures/garbage.png"));
        item.insert(QStringLiteral("Image6"), QStringLiteral(CURIODEX_TEST_DATA "/pictures/tall-green.png"));
        db.addItem(QStringLiteral("Coins"), item);
        PrintedReport::Request r = request(Kind::ItemDetails);
        r.includeDescription = false;
        const QList<LaidOutPage> pages = layOut(db, r);
        QCOMPARE(pages.size(), 1);
        QList<const PlacedElement *> pictures;
        for (const PlacedElement &e : pages.first().elements)
            if (e.isPicture())
                pictures.append(&e);
        // The unreadable picture leaves its box empty, the empty paths theirs.
        QCOMPARE(pictures.size(), 3);
        // Each picture box is 2.02 square and its image 194 pixels square. The 4:1 picture is
        // scaled to 194 wide and 48.5, rounded to 49, high, then centred: (194 - 49) / 2 = 72.5
        // gives a top of 72, so row 71 is white padding and the centre row 97 is red.
        QCOMPARE(pictures.at(0)->box, QRectF(0.5 + 0.25, 0.76 + 4.52, 2.02, 2.02));
        QCOMPARE(pictures.at(0)->picture.size(), QSize(194, 194));
        QCOMPARE(pictures.at(0)->pictureRect, QRect(0, 72, 194, 49));
        QCOMPARE(pictures.at(0)->picture.pixelColor(97, 71), QColor(Qt::white));
        QCOMPARE(pictures.at(0)->picture.pixelColor(97, 97), QColor(Qt::red));
        // A missing file shows the "Image Not Found" picture.
        QCOMPARE(pictures.at(1)->box.topLeft(), QPointF(0.5 + 2.75, 0.76 + 4.52));
        QCOMPARE(pictures.at(1)->pictureRect, QRect(0, 0, 194, 194));
        // The tall picture sits in the second row of boxes, at 7.73, and fills the height with a
        // narrower width.
        QCOMPARE(pictures.at(2)->box.topLeft(), QPointF(0.5 + 5.24, 0.76 + 6.97));
        QVERIFY(pictures.at(2)->pictureRect.height() == 194 && pictures.at(2)->pictureRect.width() < 194);
    }

    // Three items under two spellings of a collection name, plus an empty collection, laid out in
    // the three whole-collection reports.
    void allCollectionReportsAgree()
    {
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        db.addCollection(QStringLiteral("Empty"));
        db.addItem(QStringLiteral("Coins"), values(QStringLiteral("B"), QStringLiteral("0.1"), QStringLiteral("1")));
        db.addItem(QStringLiteral("Coins"), values(QStringLiteral("A"), QStringLiteral("0.2"), QStringLiteral("2")));
        // Kept by an older save with its own spelling: a group of its own.
        db.addItem(QStringLiteral("coins"), values(QStringLiteral("C"), QStringLiteral("-0.3"), QStringLiteral("4")));
        const LaidOutPage basic = layOut(db, request(Kind::CollectionValueBasic)).first();
        const LaidOutPage summary = layOut(db, request(Kind::CollectionValueSummary)).first();
        const LaidOutPage details = layOut(db, request(Kind::CollectionValueDetails)).first();

        // The basic totals sum all items. The count is 3, retail 0.1 + 0.2 - 0.3 prints as exactly
        // $0.00, and purchase 1 + 2 + 4 prints as $7.00.
        verifyAt(basic, QStringLiteral("3"), 0.5 + 0.5, 1.01 + 0.17);
        verifyAt(basic, QStringLiteral("$0.00"), 0.5 + 1.5, 1.01 + 0.17);
        verifyAt(basic, QStringLiteral("$7.00"), 0.5 + 2.75, 1.01 + 0.17);
        QVERIFY(basic.find(QStringLiteral("Total Purchase Price"))->wordWrap);

        // One line per collection, grouped by the exact name; then the grand line.
        verifyAt(summary, QStringLiteral("Coins"), 0.5, 1.18);
        // Collection lines are 0.25 apart, and the grand line follows two lines and a 0.17 gap
        // down, at 1.85.
        verifyAt(summary, QStringLiteral("coins"), 0.5, 1.18 + 0.25);
        QCOMPARE(summary.find(QStringLiteral("coins"))->style.color, QColor(Qt::blue));
        QVERIFY(!summary.find(QStringLiteral("Empty")));
        verifyAt(summary, QStringLiteral("Grand Total"), 0.5, 1.18 + 0.5 + 0.17);
        verifyAt(summary, QStringLiteral("3"), 0.5 + 2.0, 1.18 + 0.5 + 0.17);
        // The Coins retail total, 0.1 + 0.2, prints as $0.30 on the first line.
        verifyAt(summary, QStringLiteral("$0.30"), 0.5 + 2.99, 1.18);

        // Group headings are red at 12 points. Items follow 0.25 below, A before B, and the group
        // total line comes after two item lines and a 0.08 gap.
        const PlacedElement *group = details.find(QStringLiteral("Coins"));
        QVERIFY(group);
        QCOMPARE(group->style.color, QColor(Qt::red));
        QCOMPARE(group->style.pointSize, 12.0);
        verifyAt(details, QStringLiteral("A"), 0.5 + 0.25, 1.01 + 0.25);
        verifyAt(details, QStringLiteral("B"), 0.5 + 0.25, 1.01 + 0.25 + 1.0 / 6.0);
        verifyAt(details, QStringLiteral("Coins Totals (2 Items)"), 0.5, 1.01 + 0.25 + 2.0 / 6.0 + 0.08);
        QVERIFY(details.find(QStringLiteral("coins Totals (1 Items)")));
        QVERIFY(details.find(QStringLiteral("Grand Total (3 Items)"))->style.bold);
        QVERIFY(!details.find(QStringLiteral("Empty")));
    }

    // Each report is written to PDF and read back as text with pdftotext; each row lists strings
    // that must appear.
    void reportsReadBackFromPdf_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("details") << int(Kind::ItemDetails)
                                 << QStringList{QStringLiteral("Item Details Report"), QStringLiteral("Penny"),
                                                QStringLiteral("Old and worn"), QStringLiteral("Page 2")};
        QTest::newRow("basic") << int(Kind::BasicValue)
                               << QStringList{QStringLiteral("Basic Coins Value"), QStringLiteral("$1.00")};
        QTest::newRow("summary") << int(Kind::SummaryValue)
                                 << QStringList{QStringLiteral("Grand Total (10 Items)"), QStringLiteral("Penny 3")};
        QTest::newRow("all basic") << int(Kind::CollectionValueBasic)
                                   << QStringList{QStringLiteral("Basic Collection Value"), QStringLiteral("$1.00")};
        QTest::newRow("all summary") << int(Kind::CollectionValueSummary)
                                     << QStringList{QStringLiteral("Collection Value Summary"),
                                                    QStringLiteral("Grand Total")};
        QTest::newRow("all details") << int(Kind::CollectionValueDetails)
                                     << QStringList{QStringLiteral("Coins Totals (10 Items)"),
                                                    QStringLiteral("Curiodex/Vaultry Edition")};
    }
    void reportsReadBackFromPdf()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        // Here a missing pdftotext fails the test outright.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: run scripts/install-deps");
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        for (int i = 0; i < 10; ++i) {
            QVariantMap item = values(QStringLiteral("Penny %1").arg(i), QStringLiteral("0.1"));
            item.insert(QStringLiteral("Notes"), QStringLiteral("Old and worn"));
            db.addItem(QStringLiteral("Coins"), item);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        PrintedReport::Request r = request(Kind(kind));
        ReportPaginator paginator(PrintedReport::definition(r), PrintedReport::rows(db.dm().database(), r));
        QString error;
        int pages = 0;
        // writeFile reports failure through error and the number of pages written through pages.
        QVERIFY2(ReportPdfWriter::writeFile(paginator, path, db.dm().databasePath(), &error, &pages),
                 qPrintable(error));
        // Ten items with notes make 20 pages of item details, two per item; every other kind fits
        // on one page.
        QCOMPARE(pages, kind == int(Kind::ItemDetails) ? 20 : 1);
        QProcess reader;
        reader.start(pdftotext, {path, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The file must stay below 400 KiB, which is 409600 bytes.
        QVERIFY(QFileInfo(path).size() < 400 * 1024);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs each private slot as a
// test.
QTEST_MAIN(TestPrintedReport)
#include "TestPrintedReport.moc"
