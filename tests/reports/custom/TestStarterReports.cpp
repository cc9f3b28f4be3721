// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/engine/ReportPages.h"
#include "reports/custom/StarterReports.h"

#include <QtTest>

// The ready-made layouts: each is stored and read back unchanged, and each gives the expected pages
// for items of any collection.
class TestStarterReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTripThroughJson_data();
    void roundTripThroughJson();
    void inventoryList_data();
    void inventoryList();
    void cataloguePages();
    void insuranceSummary();
    void labels();

private:
    // Every page of the starter report, laid out for the collection's labels.
    QList<LaidOutPage> run(const QString &name, const QString &collection = QStringLiteral("Stamps"));
    // Collects the non-empty text of every text element, page by page in placement order, so tests
    // can look up both content and order.
    static QStringList texts(const QList<LaidOutPage> &pages);

    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Finds a starter layout by its exact name. If there is no match it returns a default layout, so a
// later check fails instead of the lookup.
ReportLayout starter(const QString &name)
{
    for (const ReportLayout &layout : StarterReports::layouts())
        if (layout.name == name)
            return layout;
    return {};
}

} // namespace

void TestStarterReports::init()
{
    // Two collections with their own labels; amounts chosen so that a sum in floating point would
    // be off by a cent.
    m_db = std::make_unique<TestDatabase>();
    // The Coins collection is added before Stamps.
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addCollection(QStringLiteral("Stamps"));
    QSqlQuery relabel(m_db->dm().database());
    // Field 3 gets a label for Stamps that Coins does not have, so the two collections' labels
    // differ.
    QVERIFY(relabel.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Face Value' "
                                        "WHERE Collection = 'Stamps' AND DataFieldNumber = 3")));
    // Insured values add up to 1000.10 + 234.47 = 1234.57 for Coins and 0.01 + 99999.99 =
    // 100000.00 for Stamps. Current values add up to 0.10 + 0.20 = 0.30 and 0.70, which makes 1.00
    // over all.
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Dime"},
                                            {"RetailPrice", "0.10"},
                                            {"CurrentValue", "0.10"},
                                            {"InsuredValue", "1000.10"},
                                            {"Location", "Drawer"},
                                            {"Notes", "Minted twice"}});
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Crown"}, {"CurrentValue", "0.20"}, {"InsuredValue", "234.47"}});
    m_db->addItem(
        QStringLiteral("Stamps"),
        {{"Name", "Penny Black"}, {"RetailPrice", "2.5"}, {"CurrentValue", "0.70"}, {"InsuredValue", "0.01"}});
    // The name holds < > and &, which must appear exactly as typed in the placed text.
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "<Blue> & Mauritius"}, {"InsuredValue", "99999.99"}});
}

void TestStarterReports::cleanup()
{
    m_db.reset();
}

QList<LaidOutPage> TestStarterReports::run(const QString &name, const QString &collection)
{
    // prepare fills the dictionary for the collection, and pages() needs it before it can lay
    // anything out.
    DataDictionary dictionary;
    QString error;
    if (!CustomReportRun::prepare(m_db->dm(), collection, &dictionary, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // The pages are built from the database file path, not from the open connection.
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), dictionary, starter(name), collection, &error);
    if (!pages) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // The page count is read first so that each copied page can be given the total, which is what
    // lets a footer read "Page 1 of 1".
    const int count = pages->count();
    QList<LaidOutPage> all;
    for (int i = 0; i < count; ++i) {
        all.append(*pages->page(i));
        all.last().fillPageCount(count);
    }
    // An error during layout is only printed. The pages read so far are still returned, and the
    // test checks them.
    if (!pages->error().isEmpty())
        qWarning("%s", qPrintable(pages->error()));
    return all;
}

QStringList TestStarterReports::texts(const QList<LaidOutPage> &pages)
{
    QStringList out;
    for (const LaidOutPage &page : pages)
        for (const PlacedElement &e : page.elements)
            if (e.kind == PlacedElement::Kind::Text && !e.text.isEmpty())
                out.append(e.text);
    return out;
}

void TestStarterReports::roundTripThroughJson_data()
{
    QTest::addColumn<QString>("name");
    // Adds one data row per starter layout, named after the layout, so any new starter is checked
    // too.
    for (const ReportLayout &layout : StarterReports::layouts())
        QTest::newRow(qPrintable(layout.name)) << layout.name;
}

void TestStarterReports::roundTripThroughJson()
{
    QFETCH(QString, name);
    const ReportLayout layout = starter(name);
    ReportLayout read;
    QString error;
    // The layout is serialized and then parsed back.
    QVERIFY2(ReportLayout::fromBytes(layout.toBytes(), &read, &error), qPrintable(error));
    QCOMPARE(read.name, name);
    // Serializing the parsed copy gives the same bytes, so nothing is lost or reordered.
    QCOMPARE(read.toBytes(), layout.toBytes());
    QCOMPARE(read.query, layout.query);
    // The columns are named as the item table names them, so the data fits any collection.
    DataDictionary dictionary;
    // The dictionary is built for Coins only. The query has no problems against it, which backs
    // the comment above.
    QVERIFY2(CustomReportRun::prepare(m_db->dm(), QStringLiteral("Coins"), &dictionary, &error), qPrintable(error));
    QCOMPARE(layout.query.problems(dictionary), QStringList());
}

void TestStarterReports::inventoryList_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QStringList>("items"); // in the order listed
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("totals"); // retail, purchase, current, insured: exact to the cent
    // Coins: retail is only the Dime's $0.10, no purchase prices are set, current is $0.30 and
    // insured is $1,234.57. Stamps: retail $2.50, current $0.70, insured $100,000.00.
    QTest::newRow("coins") << "Coins" << QStringList{"Crown", "Dime"} << QStringList{"Penny Black", "Stamps"}
                           << QStringList{"$0.10", "$0.00", "$0.30", "$1,234.57"};
    QTest::newRow("stamps") << "Stamps" << QStringList{"<Blue> & Mauritius", "Penny Black"}
                            << QStringList{"Dime", "Coins"} << QStringList{"$2.50", "$0.00", "$0.70", "$100,000.00"};
}

void TestStarterReports::inventoryList()
{
    QFETCH(QString, collection);
    QFETCH(QStringList, items);
    QFETCH(QStringList, others);
    QFETCH(QStringList, totals);
    // The items of the collection the report runs for, and none of another's.
    const QList<LaidOutPage> pages = run(QStringLiteral("Inventory List"), collection);
    // The two items fit on a single page.
    QCOMPARE(pages.size(), 1);
    const QStringList shown = texts(pages);
    for (const char *text : {"Inventory List", "Name", "Collection", "Retail Price", "Insured Value", "Totals",
                             "Page 1 of 1"})
        QVERIFY2(shown.contains(QLatin1String(text)), text);
    // The collection's own name is shown, but the other collection's name and item are not.
    QVERIFY(shown.contains(collection));
    for (const QString &other : others)
        QVERIFY2(!shown.contains(other), qPrintable(other));
    for (const QString &total : totals)
        QVERIFY2(shown.contains(total), qPrintable(total));
    // Sorted by name.
    QVERIFY(shown.indexOf(items.at(0)) >= 0);
    QVERIFY(shown.indexOf(items.at(0)) < shown.indexOf(items.at(1)));
}

void TestStarterReports::cataloguePages()
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // A small picture file is written in the test database's directory so the report has an image
    // to load.
    const QString path = m_db->dir.filePath(QStringLiteral("dime.png"));
    QVERIFY(picture.save(path));
    QSqlQuery q(m_db->dm().database());
    // The Dime gets the same picture in Image1 and Image4, and the Crown has none.
    q.prepare(QStringLiteral("UPDATE Collection SET Image1 = ?, Image4 = ? WHERE Name = 'Dime'"));
    q.addBindValue(path);
    q.addBindValue(path);
    QVERIFY(q.exec());

    const QList<LaidOutPage> pages = run(QStringLiteral("Catalogue Pages"), QStringLiteral("Coins"));
    // One page per Coins item, with the Crown first and then the Dime, by name.
    QCOMPARE(pages.size(), 2);
    const QStringList names{"Crown", "Dime"};
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages.at(i).find(names.at(i)), qPrintable(names.at(i)));
        int pictures = 0;
        for (const PlacedElement &e : pages.at(i).elements)
            pictures += e.isPicture() ? 1 : 0;
        // The Dime's page places a picture for each image column that is set. The Crown's page
        // places none.
        QCOMPARE(pictures, names.at(i) == u"Dime" ? 2 : 0);
    }
    // The Dime's notes appear on its own page, the second one.
    QVERIFY(pages.at(1).find(QStringLiteral("Minted twice")));
}

void TestStarterReports::insuranceSummary()
{
    const QList<LaidOutPage> pages = run(QStringLiteral("Insurance Summary"), QStringLiteral("Coins"));
    QCOMPARE(pages.size(), 1);
    const QStringList shown = texts(pages);
    // The title names all collections even though the run was asked for Coins.
    QVERIFY(shown.contains(QStringLiteral("Insurance Summary: All Collections")));
    // Every collection's items, whichever collection it runs for.
    const QStringList expected{
        "Coins",       "Crown",           "$0.20", "$234.47",          "Dime",        "$0.10",
        "$1,000.10",   "Total for Coins", "$0.30", "$1,234.57",        "Stamps",      "<Blue> & Mauritius",
        "Penny Black", "$0.70",           "$0.01", "Total for Stamps", "$100,000.00", "Total for all collections",
        "$1.00",       "$101,234.57"};
    // In this order, each after the one before.
    qsizetype at = 0;
    for (const QString &text : expected) {
        // Searching from just after the previous match lets a repeated text such as "$0.10" match
        // its next occurrence, and forces the expected order.
        const qsizetype found = shown.indexOf(text, at);
        // On failure, the message lists every text up to the last match.
        QVERIFY2(found >= 0, qPrintable(text + QStringLiteral(" after ") + shown.mid(0, at).join(u'|')));
        at = found + 1;
    }
}

void TestStarterReports::labels()
{
    // Two more stamps make four labels, one more than a row holds.
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "Inverted Jenny"}});
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "Zeppelin"}, {"Location", "Drawer"}});
    const QList<LaidOutPage> pages = run(QStringLiteral("Labels"));
    QCOMPARE(pages.size(), 1);
    const LaidOutPage &page = pages.front();
    // Only the Stamps items are labelled, as the run defaults to that collection.
    QVERIFY(!page.find(QStringLiteral("Dime")));
    // The names are in the expected label order, sorted by name.
    const QStringList names{"<Blue> & Mauritius", "Inverted Jenny", "Penny Black", "Zeppelin"};
    QList<QPointF> corners;
    for (const QString &name : names) {
        const PlacedElement *e = page.find(name);
        QVERIFY2(e, qPrintable(name));
        corners.append(e->box.topLeft());
    }
    // Three across, then the next line.
    QCOMPARE(corners.at(1).y(), corners.at(0).y());
    QCOMPARE(corners.at(2).y(), corners.at(0).y());
    // Labels in a row start 2.75 layout units apart.
    QCOMPARE(corners.at(1).x() - corners.at(0).x(), 2.75);
    QCOMPARE(corners.at(2).x() - corners.at(1).x(), 2.75);
    QCOMPARE(corners.at(3).x(), corners.at(0).x());
    // The fourth label starts the next row, under the first one and 1.0 unit lower.
    QCOMPARE(corners.at(3).y() - corners.at(0).y(), 1.0);
    // The Location value is printed on the labels too.
    QVERIFY(page.find(QStringLiteral("Drawer")));
}

QTEST_MAIN(TestStarterReports)
#include "TestStarterReports.moc"
