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
    void inventoryList();
    void cataloguePages();
    void insuranceSummary();
    void labels();

private:
    // Every page of the starter report, laid out for the collection's labels.
    QList<LaidOutPage> run(const QString &name, const QString &collection = QStringLiteral("Stamps"));
    static QStringList texts(const QList<LaidOutPage> &pages);

    std::unique_ptr<TestDatabase> m_db;
};

namespace {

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
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addCollection(QStringLiteral("Stamps"));
    QSqlQuery relabel(m_db->dm().database());
    QVERIFY(relabel.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Face Value' "
                                        "WHERE Collection = 'Stamps' AND DataFieldNumber = 3")));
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
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "<Blue> & Mauritius"}, {"InsuredValue", "99999.99"}});
}

void TestStarterReports::cleanup()
{
    m_db.reset();
}

QList<LaidOutPage> TestStarterReports::run(const QString &name, const QString &collection)
{
    DataDictionary dictionary;
    QString error;
    if (!CustomReportRun::prepare(m_db->dm(), collection, &dictionary, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), dictionary, starter(name), collection, &error);
    if (!pages) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    const int count = pages->count();
    QList<LaidOutPage> all;
    for (int i = 0; i < count; ++i) {
        all.append(*pages->page(i));
        all.last().fillPageCount(count);
    }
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
    for (const ReportLayout &layout : StarterReports::layouts())
        QTest::newRow(qPrintable(layout.name)) << layout.name;
}

void TestStarterReports::roundTripThroughJson()
{
    QFETCH(QString, name);
    const ReportLayout layout = starter(name);
    ReportLayout read;
    QString error;
    QVERIFY2(ReportLayout::fromBytes(layout.toBytes(), &read, &error), qPrintable(error));
    QCOMPARE(read.name, name);
    QCOMPARE(read.toBytes(), layout.toBytes());
    QCOMPARE(read.query, layout.query);
    // The columns are named as the item table names them, so the data fits any collection.
    DataDictionary dictionary;
    QVERIFY2(CustomReportRun::prepare(m_db->dm(), QStringLiteral("Coins"), &dictionary, &error), qPrintable(error));
    QCOMPARE(layout.query.problems(dictionary), QStringList());
}

void TestStarterReports::inventoryList()
{
    const QList<LaidOutPage> pages = run(QStringLiteral("Inventory List"));
    QCOMPARE(pages.size(), 1);
    const QStringList shown = texts(pages);
    for (const char *text : {"Inventory List", "Name", "Collection", "Retail Price", "Insured Value", "Dime", "Crown",
                             "Penny Black", "<Blue> & Mauritius", "Coins", "Stamps", "Totals", "Page 1 of 1"})
        QVERIFY2(shown.contains(QLatin1String(text)), text);
    // The four totals, exact to the cent: retail, purchase, current, insured.
    for (const char *total : {"$2.60", "$0.00", "$1.00", "$101,234.57"})
        QVERIFY2(shown.contains(QLatin1String(total)), total);
    // Sorted by collection, then name.
    QVERIFY(shown.indexOf(QStringLiteral("Crown")) < shown.indexOf(QStringLiteral("Dime")));
    QVERIFY(shown.indexOf(QStringLiteral("Dime")) < shown.indexOf(QStringLiteral("<Blue> & Mauritius")));
    QVERIFY(shown.indexOf(QStringLiteral("<Blue> & Mauritius")) < shown.indexOf(QStringLiteral("Penny Black")));
}

void TestStarterReports::cataloguePages()
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = m_db->dir.filePath(QStringLiteral("dime.png"));
    QVERIFY(picture.save(path));
    QSqlQuery q(m_db->dm().database());
    q.prepare(QStringLiteral("UPDATE Collection SET Image1 = ?, Image4 = ? WHERE Name = 'Dime'"));
    q.addBindValue(path);
    q.addBindValue(path);
    QVERIFY(q.exec());

    const QList<LaidOutPage> pages = run(QStringLiteral("Catalogue Pages"));
    QCOMPARE(pages.size(), 4);
    const QStringList names{"Crown", "Dime", "<Blue> & Mauritius", "Penny Black"};
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages.at(i).find(names.at(i)), qPrintable(names.at(i)));
        int pictures = 0;
        for (const PlacedElement &e : pages.at(i).elements)
            pictures += e.isPicture() ? 1 : 0;
        QCOMPARE(pictures, names.at(i) == u"Dime" ? 2 : 0);
    }
    QVERIFY(pages.at(1).find(QStringLiteral("Minted twice")));
}

void TestStarterReports::insuranceSummary()
{
    const QList<LaidOutPage> pages = run(QStringLiteral("Insurance Summary"), QStringLiteral("Coins"));
    QCOMPARE(pages.size(), 1);
    const QStringList shown = texts(pages);
    const QStringList expected{
        "Coins",       "Crown",           "$0.20", "$234.47",          "Dime",        "$0.10",
        "$1,000.10",   "Total for Coins", "$0.30", "$1,234.57",        "Stamps",      "<Blue> & Mauritius",
        "Penny Black", "$0.70",           "$0.01", "Total for Stamps", "$100,000.00", "Total for all collections",
        "$1.00",       "$101,234.57"};
    // In this order, each after the one before.
    qsizetype at = 0;
    for (const QString &text : expected) {
        const qsizetype found = shown.indexOf(text, at);
        QVERIFY2(found >= 0, qPrintable(text + QStringLiteral(" after ") + shown.mid(0, at).join(u'|')));
        at = found + 1;
    }
}

void TestStarterReports::labels()
{
    const QList<LaidOutPage> pages = run(QStringLiteral("Labels"));
    QCOMPARE(pages.size(), 1);
    const LaidOutPage &page = pages.front();
    const QStringList names{"Crown", "Dime", "<Blue> & Mauritius", "Penny Black"};
    QList<QPointF> corners;
    for (const QString &name : names) {
        const PlacedElement *e = page.find(name);
        QVERIFY2(e, qPrintable(name));
        corners.append(e->box.topLeft());
    }
    // Three across, then the next line.
    QCOMPARE(corners.at(1).y(), corners.at(0).y());
    QCOMPARE(corners.at(2).y(), corners.at(0).y());
    QCOMPARE(corners.at(1).x() - corners.at(0).x(), 2.75);
    QCOMPARE(corners.at(2).x() - corners.at(1).x(), 2.75);
    QCOMPARE(corners.at(3).x(), corners.at(0).x());
    QCOMPARE(corners.at(3).y() - corners.at(0).y(), 1.0);
    QVERIFY(page.find(QStringLiteral("Drawer")));
}

QTEST_MAIN(TestStarterReports)
#include "TestStarterReports.moc"
