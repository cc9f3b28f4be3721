// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GridColumnOrder.h"
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/QuickReport.h"
#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportPages.h"

#include <QFontMetricsF>

#include <QTest>

// The quick-report wizard's layouts: their bands, their data, and what they print.
class TestQuickReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a new database with Coins and Stamps, two Coins items and one Stamps item,
    // plus a Coins dictionary. A failed rebuild fails the test here.
    void init();
    void cleanup();

    void groupedWithTotals();
    void refusals_data();
    void refusals();
    void visibleColumnsInGridOrder();
    void columnsAsWideAsTheirTexts();
    void groupsOnANewPageOnlyWhenAsked_data();
    void groupsOnANewPageOnlyWhenAsked();

private:
    QStringList pageTexts(const ReportLayout &layout);

    // Held by pointer so init can create a new database for each test and cleanup can destroy it.
    std::unique_ptr<TestDatabase> m_db;
    DataDictionary m_dictionary;
};

void TestQuickReport::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addCollection(QStringLiteral("Stamps"));
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.01"}});
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Crown"}, {"RetailPrice", "1234.50"}});
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "Mauritius"}, {"RetailPrice", "10.00"}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
}

void TestQuickReport::cleanup()
{
    m_db.reset();
}

// Runs the layout against the database and collects every non-empty text on every page in order.
// On failure it returns one "error: …" string, so a failed contains-check prints the reason.
QStringList TestQuickReport::pageTexts(const ReportLayout &layout)
{
    QString error;
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), m_dictionary, layout, QStringLiteral("Coins"), &error);
    if (!pages)
        return {QStringLiteral("error: ") + error};
    // Counting lays out every page first; the loop then asks for pages until page(i) returns null
    // past the last one.
    pages->count();
    QStringList texts;
    for (int i = 0; const LaidOutPage *page = pages->page(i); ++i)
        for (const PlacedElement &e : page->elements)
            if (!e.text.isEmpty())
                texts.append(e.text);
    return texts;
}

// The wizard choices are two columns grouped by Collection, with a sort on Name. The groups' order
// and the totals are checked further down.
void TestQuickReport::groupedWithTotals()
{
    QuickReportChoices choices;
    choices.name = QStringLiteral("Values");
    choices.columns = {QStringLiteral("Name"), QStringLiteral("RetailPrice")};
    choices.groupColumn = QStringLiteral("Collection");
    choices.sortKeys = {{QStringLiteral("Name"), false}};
    // As the wizard does: the columns as wide as the widest texts they show.
    choices.widest = QuickReport::sampleWidest(m_db->dm().database(), m_dictionary, choices.columns, QString());
    ReportLayout layout;
    QString error;
    QVERIFY2(QuickReport::build(m_dictionary, choices, &layout, &error), qPrintable(error));

    QList<ReportBand::Kind> kinds;
    for (const ReportBand &band : layout.definition.bands)
        kinds.append(band.kind);
    using K = ReportBand::Kind;
    // The group adds a header and footer around the detail band, and a summary band follows the
    // group footer to carry the grand total.
    QCOMPARE(kinds, (QList<K>{K::PageHeader, K::ColumnHeader, K::GroupHeader, K::Detail, K::GroupFooter, K::Summary,
                              K::PageFooter}));
    // The group column comes first among the sort keys, ahead of the chosen Name sort, so items
    // come out collection by collection.
    QCOMPARE(layout.query.sortKeys().first().column, QStringLiteral("Collection"));
    QCOMPARE(layout.definition.groups.size(), 1);

    // Every collection's items (no collection was chosen), each group with its exact total.
    const QStringList texts = pageTexts(layout);
    // The column header prints the field's alias, so the expected header text is read from the
    // dictionary rather than written out.
    const QString retail = m_dictionary.byColumn(QStringLiteral("RetailPrice"))->alias;
    // The Coins total is 0.01 + 1234.50 = 1,234.51, the Stamps total is 10.00, and the grand total
    // is 1,244.51, all printed in money format.
    for (const QString &expected : {QStringLiteral("Values"), retail, QStringLiteral("Crown"),
                                    QStringLiteral("Mauritius"), QStringLiteral("$1,234.51"), QStringLiteral("$10.00"),
                                    QStringLiteral("$1,244.51"), QStringLiteral("Page 1 of 1")})
        QVERIFY2(texts.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + texts.join(u'|')));
    // Within Coins, Crown prints before Penny, and the Coins total prints before any Stamps item.
    QVERIFY(texts.indexOf(QStringLiteral("Crown")) < texts.indexOf(QStringLiteral("Penny")));
    QVERIFY(texts.indexOf(QStringLiteral("$1,234.51")) < texts.indexOf(QStringLiteral("Mauritius")));

    // Only the chosen collection when one is given.
    choices.collection = QStringLiteral("Stamps");
    // The same choices, now restricted to Stamps, build into the same layout object, replacing its
    // earlier contents.
    QVERIFY(QuickReport::build(m_dictionary, choices, &layout, &error));
    const QStringList stamps = pageTexts(layout);
    QVERIFY(stamps.contains(QStringLiteral("Mauritius")));
    QVERIFY(!stamps.contains(QStringLiteral("Crown")));
}

void TestQuickReport::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    // A name of only a space counts as no name. The other rows refuse an empty column list, the ID
    // column, and grouping by a picture or by the notes.
    QTest::newRow("no name") << " " << QStringList{"Name"} << ""
                             << "name";
    QTest::newRow("no columns") << "R" << QStringList{} << ""
                                << "at least one field";
    QTest::newRow("ID") << "R" << QStringList{"ID"} << ""
                        << "ID";
    QTest::newRow("group by a picture") << "R" << QStringList{"Name"} << "Image1"
                                        << "cannot be grouped";
    QTest::newRow("group by the notes") << "R" << QStringList{"Name"} << "Notes"
                                        << "cannot be grouped";
}

// The error must contain the row's message, in any case. The layout's name must still read
// "untouched", so a refused build leaves its output alone.
void TestQuickReport::refusals()
{
    QFETCH(QString, name);
    QFETCH(QStringList, columns);
    QFETCH(QString, group);
    QFETCH(QString, message);
    QuickReportChoices choices;
    choices.name = name;
    choices.columns = columns;
    choices.groupColumn = group;
    ReportLayout layout;
    layout.name = QStringLiteral("untouched");
    QString error;
    QVERIFY(!QuickReport::build(m_dictionary, choices, &layout, &error));
    QVERIFY2(error.contains(message, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(layout.name, QStringLiteral("untouched"));
}

void TestQuickReport::visibleColumnsInGridOrder()
{
    // All fields are hidden, and then only fields 0, 2 and 5 are shown, so three columns come
    // back.
    for (FieldLayoutEntry &entry : FieldLayout)
        entry.IsVisible = false;
    FieldLayout[0].IsVisible = true; // Name
    FieldLayout[2].IsVisible = true;
    FieldLayout[5].IsVisible = true;
    // Field 0 goes to grid column 6, field 5 to column 3 and field 2 to column 1.
    QString data = GridColumnOrder().toGridData();
    const QChar first = data[0];
    data[0] = data[5];
    data[5] = data[2];
    data[2] = first;
    // The columns come back in grid order, 2, 5, 0, not by field number, because the grid data was
    // permuted above.
    const QStringList columns = QuickReport::visibleColumns(GridColumnOrder::fromGridData(data));
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns, (QStringList{FieldCatalogue::column(2), FieldCatalogue::column(5), FieldCatalogue::column(0)}));
}

namespace {
// Measures text in the font and on the device the report engine uses; dividing the advance by
// MeasuringDpi gives inches, the unit of the boxes.
qreal textWidth(const QString &text, const ReportTextStyle &style)
{
    const QFontMetricsF metrics(ReportFont::font(style), &ReportFont::measuringDevice());
    return metrics.horizontalAdvance(text) / ReportFont::MeasuringDpi;
}
} // namespace

// Forty items at 99,999.99 and 88,888.88 make the money totals far wider than any single price.
// The Coins retail total, for example, becomes 40 × 99,999.99 + 1,234.51 = 4,001,234.11.
void TestQuickReport::columnsAsWideAsTheirTexts()
{
    // Large amounts: the totals over many items are the widest texts of the money columns.
    for (int i = 0; i < 40; ++i)
        m_db->addItem(QStringLiteral("Coins"), {{"Name", QStringLiteral("Sovereign of the realm %1").arg(i)},
                                                {"Manufacturer", "Royal Mint"},
                                                {"RetailPrice", "99999.99"},
                                                {"PurchasePrice", "88888.88"}});
    QuickReportChoices choices;
    choices.name = QStringLiteral("Prices");
    choices.columns = {QStringLiteral("Name"), QStringLiteral("Manufacturer"), QStringLiteral("RetailPrice"),
                       QStringLiteral("PurchasePrice")};
    choices.widest = QuickReport::sampleWidest(m_db->dm().database(), m_dictionary, choices.columns, QString());
    // sampleWidest must find a widest text for RetailPrice for the widths below to mean anything.
    QVERIFY(!choices.widest.value(QStringLiteral("RetailPrice")).isEmpty());
    ReportLayout layout;
    QString error;
    QVERIFY2(QuickReport::build(m_dictionary, choices, &layout, &error), qPrintable(error));
    // The page keeps its margins: the title does not print at the paper's edge.
    QCOMPARE(layout.definition.page.margins, QuickReport::pageMargins());
    QVERIFY(layout.definition.page.margins.top() > 0 && layout.definition.page.margins.bottom() > 0);

    QString runError;
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), m_dictionary, layout, QStringLiteral("Coins"), &runError);
    QVERIFY2(pages, qPrintable(runError));
    const int count = pages->count();
    // The printable right edge in inches: the page width less the right margin.
    const qreal right = layout.definition.page.pageSize().width() - layout.definition.page.margins.right();
    int totals = 0;
    for (int i = 0; i < count; ++i) {
        QList<PlacedElement> texts;
        for (const PlacedElement &e : pages->page(i)->elements)
            if (e.kind == PlacedElement::Kind::Text && !e.text.isEmpty())
                texts.append(e);
        for (const PlacedElement &e : texts) {
            // Every text fits its box, and no box reaches past the margin.
            QVERIFY2(textWidth(e.shownText(count), e.style) <= e.box.width() + 0.001,
                     qPrintable(e.text + QStringLiteral(" in %1 inches").arg(e.box.width())));
            QVERIFY2(e.box.right() <= right + 0.001, qPrintable(e.text));
            // Bold texts starting with "$" are the totals, and they must be right-aligned.
            if (e.style.bold && e.text.startsWith(u'$')) {
                ++totals;
                QVERIFY(e.alignment & Qt::AlignRight);
            }
            // No two texts share room.
            for (const PlacedElement &other : texts)
                if (&other != &e)
                    QVERIFY2(!other.box.intersected(e.box).isValid() || other.box.intersected(e.box).isEmpty(),
                             qPrintable(e.text + QStringLiteral(" and ") + other.text));
        }
    }
    // Only the two money columns produce bold amounts, so there are exactly two totals across all
    // pages.
    QCOMPARE(totals, 2);
}

void TestQuickReport::groupsOnANewPageOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<int>("pages");
    // Nine medals with makers Mint 0, 1 and 2, from i % 3, make three groups of three. They fit on
    // one page, or take three pages when each group starts a new page.
    QTest::newRow("groups follow each other") << false << 1;
    QTest::newRow("each group on a new page") << true << 3;
}

void TestQuickReport::groupsOnANewPageOnlyWhenAsked()
{
    QFETCH(bool, newPage);
    QFETCH(int, pages);
    // The dictionary built in init is still the Coins one; the new collection is added only as
    // data for this run.
    m_db->addCollection(QStringLiteral("Medals"));
    for (int i = 0; i < 9; ++i)
        m_db->addItem(QStringLiteral("Medals"),
                      {{"Name", QStringLiteral("Medal %1").arg(i)}, {"Manufacturer", QStringLiteral("Mint %1").arg(i % 3)}});
    QuickReportChoices choices;
    choices.name = QStringLiteral("By maker");
    choices.columns = {QStringLiteral("Name")};
    choices.groupColumn = QStringLiteral("Manufacturer");
    choices.groupOnNewPage = newPage;
    choices.collection = QStringLiteral("Medals");
    ReportLayout layout;
    QString error;
    QVERIFY2(QuickReport::build(m_dictionary, choices, &layout, &error), qPrintable(error));
    std::unique_ptr<ReportPages> laid =
        CustomReportRun::pages(m_db->dm().databasePath(), m_dictionary, layout, QStringLiteral("Coins"), &error);
    QVERIFY2(laid, qPrintable(error));
    // Three makers on one page, or each on a page of its own.
    QCOMPARE(laid->count(), pages);
}

// QTEST_MAIN rather than the GUI-less form, because text measuring uses QFontMetricsF with the
// report font.
QTEST_MAIN(TestQuickReport)
#include "TestQuickReport.moc"
