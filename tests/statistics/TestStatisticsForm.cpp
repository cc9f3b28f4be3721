// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IsolatedHome.h"
#include "reports/engine/ReportPages.h"
#include "reports/preview/TReportPreviewForm.h"
#include "statistics/StatisticsFixture.h"
#include "statistics/StatisticsTableModel.h"
#include "statistics/ChartFigureView.h"
#include "statistics/TStatisticsForm.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsView>
#include <QItemSelectionModel>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

// The statistics window driven as a user would: real clicks on bars, slices and rows open the
// browse grid with exactly the group's items; the choices are kept; the chart is saved, copied and
// printed through the preview; a dark palette gives a dark chart.
class TestStatisticsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected money texts in these tests, such as "$10.00" and the comma-grouped
    // "$90,000,000,000,002.50", are written for this default locale, so it is set once before any
    // test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void clickOpensTheGroupsItems_data();
    void clickOpensTheGroupsItems();
    void rowDoubleClickOpensItsItems();
    void summaryFollowsTheCollection();
    void choicesAreRemembered();
    void copyTableAndSaveChart();
    void printsThroughThePreview();
    void darkPaletteGivesADarkChart();
    void aPieChartKeepsNoBarAxes();

private:
    // One call of the browse handler, recorded in place of opening a browse grid: the filter it
    // was given and the collection to open.
    struct Opened
    {
        QString filter;
        QString collection;
    };

    // Each test gets a fresh isolated home and fixture from init; cleanup releases them in reverse
    // order, the fixture before the home.
    std::unique_ptr<IsolatedHome> home;
    std::unique_ptr<StatisticsFixture> f;
    // Cleared in init, so each test's count of browse requests starts at zero.
    QList<Opened> opened;
};

// Each test starts from a new database with the fixture's collections and items, and no browse
// requests recorded.
void TestStatisticsForm::init()
{
    home = std::make_unique<IsolatedHome>();
    f = std::make_unique<StatisticsFixture>();
    f->db.dm().LoadFieldLayout(QStringLiteral("Coins"));
    opened.clear();
    // The handler is static and captures this, so it outlives the form; cleanup sets it back to
    // empty.
    TStatisticsForm::setBrowseHandler([this](QWidget *, const QString &filter, const QString &collection) {
        opened.append({filter, collection});
    });
    MessageSeam::answerWith({});
}

// The seams are static too: resetting them keeps an answer set by one test, such as the PDF
// responder in printsThroughThePreview, out of the next.
void TestStatisticsForm::cleanup()
{
    TStatisticsForm::setBrowseHandler({});
    MessageSeam::reset();
    PrintDialogSeam::reset();
    f.reset();
    home.reset();
}

// The names column is the space-joined, name-sorted items the opened filter must find. For
// example, "a" (Mint) and "b" (mint) share a group; only "b" has no Location, since "d" has
// "safe"; and "a", "c" and "e" are dated 1998 in three different forms.
void TestStatisticsForm::clickOpensTheGroupsItems_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("names");
    QTest::newRow("bar") << "Coins"
                         << "Manufacturer"
                         << "bar"
                         << "Mint"
                         << "a b";
    QTest::newRow("slice") << "Coins"
                           << "Manufacturer"
                           << "pie"
                           << "Mint"
                           << "a b";
    QTest::newRow("small slice") << "Coins"
                                 << "Location"
                                 << "pie"
                                 << "(none)"
                                 << "b";
    QTest::newRow("year over all collections") << ""
                                               << "purchase-year"
                                               << "bar"
                                               << "1998"
                                               << "a c e";
    QTest::newRow("collection") << ""
                                << "collection"
                                << "bar"
                                << "Stamps"
                                << "e";
}

// The click goes to the real chart view at the point the form gives for the slice. The recorded
// filter is then run through the fixture's own query, so the test checks the items found, not the
// filter's text.
void TestStatisticsForm::clickOpensTheGroupsItems()
{
    QFETCH(QString, collection);
    QFETCH(QString, grouping);
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(QString, names);
    auto *form = new TStatisticsForm(nullptr, collection);
    QScopedPointer<TStatisticsForm> owner(form);
    form->GroupingBox->setCurrentIndex(form->GroupingBox->findData(grouping));
    form->KindBox->setCurrentIndex(form->KindBox->findData(kind));
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // If several slices carry the label, the last one wins; if none does, slice stays -1 and the
    // check below stops the test before any click.
    int slice = -1;
    for (int i = 0; i < form->sliceCount(); ++i)
        if (form->sliceLabel(i) == label)
            slice = i;
    QVERIFY(slice >= 0);
    QTest::mouseClick(form->ChartView1, Qt::LeftButton, {}, form->sliceCentre(slice));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(f->names(opened.first().filter).join(u' '), names);
    // Under the "collection" grouping the form is opened over all collections, so the grid must
    // open in the clicked group's collection; otherwise it opens in the form's own.
    if (grouping == u"collection")
        QCOMPARE(opened.first().collection, label);
    else
        QCOMPARE(opened.first().collection, collection);
}

// The Location groups are "Safe" with "a", "c" and "d" ("safe" joins it), and "(none)" with "b".
void TestStatisticsForm::rowDoubleClickOpensItsItems()
{
    TStatisticsForm form(nullptr, QStringLiteral("Coins"));
    form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(QStringLiteral("Location")));
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Sorted by count, largest first: "Safe" (3 items) is the first row.
    form.TableView1->sortByColumn(1, Qt::DescendingOrder);
    // The index is taken from the sorted model, because the view shows that model's order, not the
    // source's.
    const QRect cell = form.TableView1->visualRect(form.sortedModel()->index(0, 0));
    // A double click: the first press and release, then the second press as a double click.
    QTest::mouseClick(form.TableView1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form.TableView1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(f->names(opened.first().filter).join(u' '), QStringLiteral("a c d"));
    // The items without a year have no filter: a message, no grid.
    form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(QStringLiteral("value-year")));
    form.TableView1->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(form.sortedModel()->index(0, 0).data().toString(), QStringLiteral("(none)"));
    // The slot is called directly. The "(none)" row yields no filter, so the browse count stays at
    // 1, and one message is shown instead.
    form.TableView1DblClick(form.sortedModel()->index(0, 0));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(MessageSeam::asked().size(), 1);
}

// The Purchase Price total is 5 + -2.5 + 90000000000000.0001 = 90000000000002.5001, shown to the
// cent. It checks that the negative price and the amount above 9 x 10^13 are both summed.
void TestStatisticsForm::summaryFollowsTheCollection()
{
    TStatisticsForm form(nullptr, QStringLiteral("Coins"));
    QVERIFY2(form.summaryText().contains(QStringLiteral("Purchase Price: $90,000,000,000,002.50")),
             qPrintable(form.summaryText()));
    QVERIFY(form.summaryText().startsWith(QStringLiteral("Items: 4\n")));
    // The grouping by collection is offered only while all collections are shown.
    QCOMPARE(form.GroupingBox->findData(QStringLiteral("collection")), -1);
    form.CollectionBox->setCurrentIndex(form.CollectionBox->findText(QStringLiteral("All collections")));
    QVERIFY(form.summaryText().startsWith(QStringLiteral("Items: 5\n")));
    QVERIFY(form.GroupingBox->findData(QStringLiteral("collection")) >= 0);
    form.CollectionBox->setCurrentIndex(form.CollectionBox->findText(QStringLiteral("Empty")));
    // The empty collection still gives a summary, with a count of 0, no table rows and no chart
    // slices.
    QVERIFY(form.summaryText().startsWith(QStringLiteral("Items: 0\n")));
    QCOMPARE(form.model()->rowCount(), 0);
    QCOMPARE(form.sliceCount(), 0);
}

// The first form is destroyed at the end of its scope, and its choices are then seen by a form for
// another collection. Stamps has one item, dated 1998, so grouping by purchase year gives one
// group.
void TestStatisticsForm::choicesAreRemembered()
{
    {
        TStatisticsForm form(nullptr, QStringLiteral("Coins"));
        QCOMPARE(form.GroupingBox->currentData().toString(), QStringLiteral("Manufacturer"));
        form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(QStringLiteral("purchase-year")));
        form.MeasureBox->setCurrentIndex(form.MeasureBox->findData(QStringLiteral("current")));
        form.KindBox->setCurrentIndex(form.KindBox->findData(QStringLiteral("pie")));
    }
    TStatisticsForm form(nullptr, QStringLiteral("Stamps"));
    QCOMPARE(form.grouping().kind, StatisticsChoice::Grouping::Kind::PurchaseYear);
    QCOMPARE(form.measure(), StatisticsChoice::Measure::Current);
    QCOMPARE(form.chartKind(), ChartFigure::Kind::Pie);
    QCOMPARE(form.model()->groups().size(), 1);
}

// Sorting by count, largest first, puts Mint (2 items) in row 0. Only the selected row follows the
// header. Its sums: retail 10.0001 gives $10.00, purchase 5 + -2.5 gives $2.50, current 7.5 + 1
// gives $8.50, and insured 3 gives $3.00.
void TestStatisticsForm::copyTableAndSaveChart()
{
    TStatisticsForm form(nullptr, QStringLiteral("Coins"));
    form.TableView1->sortByColumn(1, Qt::DescendingOrder);
    form.TableView1->selectionModel()->select(form.sortedModel()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.CopyTableClick();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Manufacturer\tCount\tRetail Price\tPurchase Price\tCurrent Value\tInsured Value\n"
                            "Mint\t2\t$10.00\t$2.50\t$8.50\t$3.00\n"));

    const QString path = f->db.dir.filePath(QStringLiteral("chart.svg"));
    // The save dialog is answered with this path, so SaveChartClick writes there without a user.
    FileDialogSeam::setNextFileName(path);
    form.SaveChartClick();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains(QStringLiteral(">Mint</text>")));
    // The maker's ampersand is escaped in the SVG text, while the accented letters stay as UTF-8.
    QVERIFY(svg.contains(QString::fromUtf8(">Émile &amp; Söhne</text>")));

    // The form is never shown here, and the copied image has the chart's default size, not the
    // size of a view.
    form.CopyChartClick();
    QCOMPARE(QGuiApplication::clipboard()->image().size(),
             QSize(ChartFigure::DefaultWidth, ChartFigure::DefaultHeight));
}

void TestStatisticsForm::printsThroughThePreview()
{
    TStatisticsForm form(nullptr, QStringLiteral("Coins"));
    form.PrintClick();
    // The preview is a child of the form, so findChild reaches it without a window being shown.
    auto *preview = form.findChild<TReportPreviewForm *>();
    QVERIFY(preview);
    const LaidOutPage *page = preview->pages().page(0);
    QVERIFY(page);
    for (const char *text : {"Statistics: Coins", "Purchase Price", "$90,000,000,000,002.50", "Manufacturer", "Mint",
                             "$10.00", "(none)"})
        QVERIFY2(page->find(QString::fromUtf8(text)), text);
    // At least one placed element must be a picture with content, which is where the chart is
    // printed on the page.
    QVERIFY(std::any_of(page->elements.cbegin(), page->elements.cend(),
                        [](const PlacedElement &e) { return e.isPicture() && !e.picture.isNull(); }));

    const QString path = f->db.dir.filePath(QStringLiteral("printed.pdf"));
    // The responder stands in for the print dialog: it sends the output to a PDF file and returns
    // true to go ahead.
    PrintDialogSeam::setResponder([&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return true;
    });
    preview->PrintClick();
    QCOMPARE(PrintDialogSeam::asked(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(4) == "%PDF");
    // The print must finish without any message box being raised.
    QVERIFY(MessageSeam::asked().isEmpty());
}

void TestStatisticsForm::darkPaletteGivesADarkChart()
{
    TStatisticsForm form(nullptr, QStringLiteral("Coins"));
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The pixel at (8, 8) of the grabbed view is read, and its lightness runs from 0 to 255.
    auto cornerLightness = [&] { return form.ChartView1->grab().toImage().pixelColor(8, 8).lightness(); };
    QVERIFY(cornerLightness() > 200);
    QPalette dark = form.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    form.setPalette(dark);
    QVERIFY(cornerLightness() < 60);
}

// The same pie is drawn twice in fresh forms, once first and once after another kind, and the two
// grabs must match pixel for pixel.
void TestStatisticsForm::aPieChartKeepsNoBarAxes()
{
    // A pie drawn after a bar chart looks exactly as one drawn first: no axis labels or grid
    // lines of the bars are left under it.
    auto pieAfter = [](const QString &before) {
        TStatisticsForm form(nullptr, QStringLiteral("Coins"));
        form.resize(900, 600);
        form.KindBox->setCurrentIndex(form.KindBox->findData(before));
        form.show();
        // A null image on failure makes the later non-null check fail, instead of two failures
        // comparing equal.
        if (!QTest::qWaitForWindowExposed(&form))
            return QImage();
        QCoreApplication::processEvents();
        // This grab paints the first kind of chart, so anything it leaves behind would show in the
        // next grab.
        form.ChartView1->grab();
        form.KindBox->setCurrentIndex(form.KindBox->findData(QStringLiteral("pie")));
        QCoreApplication::processEvents(); // the chart lays itself out
        return form.ChartView1->grab().toImage();
    };
    const QImage fresh = pieAfter(QStringLiteral("pie"));
    QVERIFY(!fresh.isNull());
    const QImage after = pieAfter(QStringLiteral("bar"));
    QCOMPARE(after, fresh);
}

QTEST_MAIN(TestStatisticsForm)
#include "TestStatisticsForm.moc"
