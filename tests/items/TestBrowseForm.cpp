// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "items/BrowseModel.h"
#include "items/ItemFields.h"
#include "items/TAddEditForm.h"
#include "items/TBrowseForm.h"
#include "store/StoreError.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// The collection most tests browse; init gives it three items and gives a second collection one
// item, which must never show in this grid.
const QString Figurines = QStringLiteral("Figurines");

// Builds the stored column-order text, one character per column, whose code is a number; for
// example, codes({2, 3, 1}) gives three characters with codes 2, 3 and 1.
QString codes(std::initializer_list<int> columns)
{
    QString text;
    for (int c : columns)
        text.append(QChar(ushort(c)));
    return text;
}

// The order text a form writes when no column was moved: 46 characters coded 1 through 46, so the
// character at index i holds i + 1.
QString defaultCodes()
{
    QString text;
    for (int c = 1; c <= 46; ++c)
        text.append(QChar(ushort(c)));
    return text;
}

// The texts of the column that shows data field n, row by row.
QStringList columnTexts(const TBrowseForm &form, int field)
{
    QStringList texts;
    // columnOrder maps a data field to the grid column that currently shows it, so this helper
    // still finds the field after columns were moved.
    const int column = form.columnOrder().column(field);
    for (int r = 0; r < form.model()->rowCount(); ++r)
        texts.append(form.model()->text(r, column));
    return texts;
}

QStringList names(const TBrowseForm &form)
{
    // Field 0 is the item's name, so this gives the rows in the order the grid currently shows
    // them.
    return columnTexts(form, 0);
}

// Where to click on the heading of a grid column, in the heading's own coordinates.
QPoint headingPoint(TBrowseForm &form, int column)
{
    QHeaderView *header = form.StringGrid1->horizontalHeader();
    // sectionViewportPosition is measured in the scrolled viewport, so the header is first
    // scrolled to bring the column into view; without this, a column far to the right would lie
    // outside the viewport and the click would miss it.
    form.StringGrid1->horizontalScrollBar()->setValue(header->sectionPosition(column));
    // The middle of the section horizontally, and the middle of the header's height.
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
}

QPoint cellPoint(TBrowseForm &form, int row, int column)
{
    // The cell is scrolled into view first so that its visual rectangle lies inside the viewport
    // that QTest clicks on.
    const QModelIndex index = form.model()->index(row, column);
    form.StringGrid1->scrollTo(index);
    return form.StringGrid1->visualRect(index).center();
}

} // namespace

// Each slot runs between init and cleanup, so every test starts from a new database with the same
// four items.
class TestBrowseForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the locale so that money texts such as "$1,200.00" and the thousands separators in
    // window titles come out the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void opensCollectionInNameOrder();
    void emptyCollection();
    void closingWritesOrderAndGivesTableBack();
    void movedColumnsAreRestored();
    void twoFieldsWithOneLabel();
    void cellTextsAndWidths();
    void rightClickSorts_data();
    void rightClickSorts();
    void rightClickOffTheCells();
    void doubleClickAfterSortOpensThatItem();
    void doubleClickOnEmptyGridOpensNothing();
    void gridFollowsEditAndDelete();
    void saveAfterDeleteRefillsTheItemShown();
    void firstActivationMovesOnce();
    void unusableFilterOpensNothing();
    void gridTableFailureStillCloses();
    void itemNoLongerMatchingIsNotOpened();
    void largeCollectionReadsWhatItShows();

private:
    QString storedOrder(const QString &collection);
    void verifyTableGivenBack();

    // Recreated by init and destroyed by cleanup, so no test sees another test's changes.
    std::unique_ptr<TestDatabase> db;
    // Keys returned by addItem for the three Figurines items; tests compare them with
    // BrowseModel::key to prove each row keeps its item after sorting, editing and deleting.
    qint64 bell = 0, anchor = 0, candle = 0;
};

void TestBrowseForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // An empty result from DataModule1Create is what the remaining steps need before they go on.
    QVERIFY(db->dm().DataModule1Create().isEmpty());
    db->addCollection(Figurines);
    db->addCollection(QStringLiteral("Stamps"));
    // Loads the layout into the global FieldLayout, whose entries several tests change before
    // building a form.
    db->dm().LoadFieldLayout(Figurines);
    // The data are chosen for the sort cases: Bell has price 300, series Chimes and the flag set;
    // anchor is lower case, priced 1200, with no series or flag; Candle has no price, series Abbey
    // and the flag cleared.
    bell = db->addItem(Figurines,
                       {{"Name", "Bell"}, {"RetailPrice", "300"}, {"Series", "Chimes"}, {"LimitedEdition", true}});
    anchor = db->addItem(Figurines, {{"Name", "anchor"}, {"RetailPrice", "1200"}});
    candle = db->addItem(Figurines, {{"Name", "Candle"}, {"Series", "Abbey"}, {"LimitedEdition", false}});
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Air mail"}});
    // No answers are queued, so every message box the form raises is only recorded, for
    // MessageSeam::asked() to report.
    MessageSeam::answerWith({});
}

void TestBrowseForm::cleanup()
{
    // The seam is reset before the database goes, so recorded messages and queued answers cannot
    // leak into the next test.
    MessageSeam::reset();
    db.reset();
}

QString TestBrowseForm::storedOrder(const QString &collection)
{
    // Reads the GridData text saved for the collection, or "none" when GridTable has no row for
    // it.
    Table &grid = *db->dm().GridTable;
    grid.open();
    const QString data = grid.locate(QStringLiteral("CollectionName"), collection)
                             ? grid.fieldText(QStringLiteral("GridData"))
                             : QStringLiteral("none");
    // Reset afterwards so this check does not leave GridTable open for the form under test.
    grid.reset();
    return data;
}

void TestBrowseForm::verifyTableGivenBack()
{
    // A closed form must leave CollectionsTable closed, unfiltered, with an empty filter text and
    // no index.
    const Table &items = *db->dm().CollectionsTable;
    QVERIFY(!items.isOpen());
    QVERIFY(!items.filtered());
    QCOMPARE(items.filter(), QString());
    QCOMPARE(items.indexName(), QString());
}

void TestBrowseForm::opensCollectionInNameOrder()
{
    FieldLayout[3].IsVisible = false; // a hidden field keeps its column
    TBrowseForm form(nullptr, QString(), Figurines);
    QAbstractItemModelTester tester(form.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The title counts only this collection's items: three, not the four in the database.
    QCOMPARE(form.windowTitle(), QStringLiteral("Browse Figurines Collection (3 Items)"));
    QCOMPARE(form.statusTip(), QStringLiteral("Browse through items in a collection"));
    QCOMPARE(helpContext(&form), 3001);
    QCOMPARE(form.size(), QSize(721, 414));
    // Name order ignores case: "anchor" comes before "Bell".
    QCOMPARE(names(form), (QStringList{"anchor", "Bell", "Candle"}));
    // Field 3 is the retail price; Candle has none and shows $0.00.
    QCOMPARE(columnTexts(form, 3), (QStringList{"$1,200.00", "$300.00", "$0.00"}));
    // One key column plus the field columns; in the default order, field n sits in column n + 1,
    // so headings start at column 1.
    QCOMPARE(form.model()->columnCount(), 47);
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        QCOMPARE(form.model()->heading(n + 1), FieldCatalogue::defaultLabel(n));
    QVERIFY(form.StringGrid1->isColumnHidden(BrowseModel::KeyColumn));
    // Row 1 is Bell in name order, and the row carries Bell's key.
    QCOMPARE(form.model()->key(1), bell);
    QCOMPARE(form.StringGrid1->verticalHeader()->defaultSectionSize(), 18);
    QVERIFY(form.StringGrid1->horizontalHeader()->sectionsMovable());
    // RadioButton1 is the rising direction and starts checked; RadioButton2 selects the falling
    // direction.
    QVERIFY(form.RadioButton1->isChecked());
    QVERIFY(!form.RadioButton2->isChecked());

    // While the form is open, it keeps CollectionsTable open, filtered to the collection and
    // indexed by name.
    const Table &items = *db->dm().CollectionsTable;
    QVERIFY(items.isOpen());
    QCOMPARE(items.filter(), QStringLiteral("Collection = 'Figurines'"));
    QCOMPARE(items.indexName(), QStringLiteral("Name"));
}

void TestBrowseForm::emptyCollection()
{
    {
        // Dolls was never added as a collection, yet the form still opens with no rows.
        TBrowseForm form(nullptr, QString(), QStringLiteral("Dolls"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Browse Dolls Collection (0 Items)"));
        QCOMPARE(form.model()->rowCount(), 0);
        form.reject();
    }
    // Even an empty collection gets a default order row written when its form closes.
    QCOMPARE(storedOrder(QStringLiteral("Dolls")), defaultCodes());
}

void TestBrowseForm::closingWritesOrderAndGivesTableBack()
{
    // No order row exists until a form for the collection has been closed.
    QCOMPARE(storedOrder(Figurines), QStringLiteral("none"));
    {
        TBrowseForm form(nullptr, QString(), Figurines);
        form.Button1->click(); // "Close"
        // The Close button rejects the dialog.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        verifyTableGivenBack();
    }
    QCOMPARE(storedOrder(Figurines), defaultCodes());

    // The hooks are gone: saving an item no longer reaches the freed window.
    Table &items = *db->dm().CollectionsTable;
    // Editing and posting an item after the form is gone must not call into the destroyed form;
    // the check is that this sequence completes.
    items.open();
    items.edit();
    items.setFieldText(QStringLiteral("Name"), QStringLiteral("Changed"));
    items.post();
    items.reset();
}

void TestBrowseForm::movedColumnsAreRestored()
{
    {
        TBrowseForm form(nullptr, QString(), Figurines);
        QHeaderView *header = form.StringGrid1->horizontalHeader();
        header->moveSection(header->visualIndex(3), header->visualIndex(1));   // Manufacturer to the front
        header->moveSection(header->visualIndex(46), header->visualIndex(45)); // Checkbox3 before Checkbox2
        form.reject();
    }
    // Each character gives, for a column in the default order, the position it was moved to: Name
    // (column 1) now sits at 2, Series (column 2) at 3, and Manufacturer (column 3) at 1, hence
    // codes 2, 3, 1.
    QString expected = codes({2, 3, 1}) + defaultCodes().mid(3);
    // The swap of the last two columns stores each of them at the other's position.
    expected[44] = QChar(46);
    expected[45] = QChar(45);
    QCOMPARE(storedOrder(Figurines), expected);

    // Reopening builds the model's columns in the stored order, so the model's own headings and
    // texts move, not just the header's visual order.
    TBrowseForm form(nullptr, QString(), Figurines);
    QCOMPARE(form.model()->heading(1), QStringLiteral("Manufacturer"));
    QCOMPARE(form.model()->heading(2), QStringLiteral("Name"));
    QCOMPARE(form.model()->heading(45), QStringLiteral("Checkbox3"));
    QCOMPARE(form.model()->text(0, 2), QStringLiteral("anchor"));
    QCOMPARE(form.model()->heading(3), QStringLiteral("Series"));
    // Column 3 now holds Series, and row 1 (Bell) shows Chimes.
    QCOMPARE(form.model()->text(1, 3), QStringLiteral("Chimes"));
    QCOMPARE(form.model()->heading(46), QStringLiteral("Checkbox2"));
}

void TestBrowseForm::twoFieldsWithOneLabel()
{
    FieldLayout[22].Label = FieldLayout[21].Label; // Text2 relabelled as "Text1"
    // Bell gets a value in both fields, so the reopened grid shows which of the two fields fills
    // the shared column.
    Table &items = *db->dm().CollectionsTable;
    items.open();
    QVERIFY(items.gotoKey(bell));
    items.edit();
    items.setFieldText(QStringLiteral("Text1"), QStringLiteral("first"));
    items.setFieldText(QStringLiteral("Text2"), QStringLiteral("second"));
    items.post();
    items.reset();
    {
        TBrowseForm form(nullptr, QString(), Figurines);
        QCOMPARE(form.model()->heading(22), QStringLiteral("Text1"));
        QCOMPARE(form.model()->heading(23), QStringLiteral("Text1"));
        form.reject();
    }
    // Both columns carry the label Text1, so field 22's column is stored at position 22, the same
    // as field 21's, instead of 23.
    QString expected = defaultCodes();
    expected[22] = QChar(22);
    QCOMPARE(storedOrder(Figurines), expected);

    TBrowseForm form(nullptr, QString(), Figurines);
    QCOMPARE(form.model()->heading(22), QStringLiteral("Text1"));
    // Position 23 is left with no field, so its heading is empty.
    QCOMPARE(form.model()->heading(23), QString());
    QCOMPARE(form.model()->text(1, 22), QStringLiteral("second")); // the higher field wins
    QCOMPARE(form.model()->text(1, 23), QString());
}

void TestBrowseForm::cellTextsAndWidths()
{
    const QString longName = QStringLiteral("a rather long name for a bell");
    // A fourth item whose long name sorts first, because " " comes before "n" in "anchor"; it is
    // the only item with Money1 and Check2 set.
    db->addItem(Figurines, {{"Name", longName}, {"Money1", "12345.6"}, {"Check2", true}});
    TBrowseForm form(nullptr, QString(), Figurines);
    // An unset money field shows $0.00.
    QCOMPARE(columnTexts(form, 37), (QStringList{"$12,345.60", "$0.00", "$0.00", "$0.00"}));
    // Field 20 is the yes/no flag: unset items show empty, Bell shows True and Candle shows False.
    QCOMPARE(columnTexts(form, 20), (QStringList{QString(), QString(), "True", "False"}));
    QCOMPARE(columnTexts(form, 44), (QStringList{"True", QString(), QString(), QString()}));

    // Each width is the advance of the widest text in the column, heading included, measured in
    // upper case, plus the form's cell padding.
    const QFontMetrics metrics(form.StringGrid1->font());
    const int padding = form.cellPadding();
    QVERIFY(padding > 0);
    // Text1 has no values: as wide as its heading in capitals.
    QCOMPARE(form.StringGrid1->columnWidth(22), metrics.horizontalAdvance(QStringLiteral("TEXT1")) + padding);
    // Column 1 (Name) is sized to the long name, not to its shorter heading.
    QCOMPARE(form.StringGrid1->columnWidth(1), metrics.horizontalAdvance(longName.toUpper()) + padding);
    QCOMPARE(form.StringGrid1->columnWidth(38), metrics.horizontalAdvance(QStringLiteral("$12,345.60")) + padding);
    QCOMPARE(form.StringGrid1->columnWidth(45),
             metrics.horizontalAdvance(FieldCatalogue::defaultLabel(44).toUpper()) + padding); // wider than TRUE
    // The key column is given no width.
    QCOMPARE(form.StringGrid1->columnWidth(BrowseModel::KeyColumn), 0);
}

void TestBrowseForm::rightClickSorts_data()
{
    // field picks the data field to sort by, descending sets RadioButton2, and onHeading clicks
    // the heading instead of a cell in row 2; expected is the resulting name order.
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("onHeading");
    QTest::addColumn<QStringList>("expected");
    // Prices sort as amounts: 0, 300, 1200; as text, "1200" would come before "300".
    QTest::newRow("money by amount") << 3 << false << true << QStringList{"Candle", "Bell", "anchor"};
    QTest::newRow("money falling") << 3 << true << false << QStringList{"anchor", "Bell", "Candle"};
    // Field 1 is Series: anchor's empty value sorts before Abbey (Candle) and Chimes (Bell).
    QTest::newRow("empty first") << 1 << false << false << QStringList{"anchor", "Candle", "Bell"};
    QTest::newRow("empty last") << 1 << true << true << QStringList{"Bell", "Candle", "anchor"};
    // Unset comes before False, and False before True.
    QTest::newRow("yes/no") << 20 << false << true << QStringList{"anchor", "Candle", "Bell"};
}

void TestBrowseForm::rightClickSorts()
{
    QFETCH(int, field);
    QFETCH(bool, descending);
    QFETCH(bool, onHeading);
    QFETCH(QStringList, expected);
    TBrowseForm form(nullptr, QString(), Figurines);
    QAbstractItemModelTester tester(form.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The direction has to be set before the click, because the click sorts at once.
    form.RadioButton2->setChecked(descending);
    const int column = form.columnOrder().column(field);
    // A right click anywhere in the column sorts, whether on its heading or on one of its cells.
    if (onHeading)
        QTest::mouseClick(form.StringGrid1->horizontalHeader()->viewport(), Qt::RightButton, {},
                          headingPoint(form, column));
    else
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::RightButton, {}, cellPoint(form, 2, column));
    QCOMPARE(names(form), expected);
    // A valid sort raises no message box.
    QVERIFY(MessageSeam::asked().isEmpty());
    const QHash<QString, qint64> keys{{"Bell", bell}, {"anchor", anchor}, {"Candle", candle}};
    for (int r = 0; r < 3; ++r) // each row keeps its own key
        QCOMPARE(form.model()->key(r), keys.value(expected[r]));
    form.reject();
}

// A right click outside all cells reports an error and leaves the rows in name order.
void TestBrowseForm::rightClickOffTheCells()
{
    TBrowseForm form(nullptr, QString(), Figurines);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.RadioButton2->setChecked(true);
    QWidget *cells = form.StringGrid1->viewport();
    // Three rows of RowHeight fill the top; 10 pixels below the last of them there is no cell.
    const QPoint belowLastRow(20, 3 * TBrowseForm::RowHeight + 10);
    // Columns 1 onward are narrowed to 5 pixels, so a point past the last column fits in the
    // viewport: 46 × 5 + 20 = 250.
    for (int c = 1; c < BrowseModel::ColumnCount; ++c)
        form.StringGrid1->setColumnWidth(c, 5);
    const QPoint rightOfLastColumn(46 * 5 + 20, 5);
    for (const QPoint &point : {belowLastRow, rightOfLastColumn}) {
        // Recording is restarted before each click, so each click must raise exactly one box.
        MessageSeam::answerWith({});
        QTest::mouseClick(cells, Qt::RightButton, {}, point);
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QCOMPARE(MessageSeam::asked().first().text,
                 QStringLiteral("You cannot sort by one of the fixed columns when the SortByFixedCol property is set "
                                "to false."));
        QCOMPARE(names(form), (QStringList{"anchor", "Bell", "Candle"}));
    }
    form.reject();
}

void TestBrowseForm::doubleClickAfterSortOpensThatItem()
{
    TBrowseForm form(nullptr, QString(), Figurines);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.RadioButton2->setChecked(true);
    form.sortByColumn(form.columnOrder().column(1)); // Series falling: Bell, Candle, anchor
    QCOMPARE(names(form), (QStringList{"Bell", "Candle", "anchor"}));

    // After the sort, row 1 is Candle, although Candle is row 2 in name order; opening it proves
    // the item is found by the row's key.
    const QPoint candlePoint = cellPoint(form, 1, 1);
    // The single click makes the cell current first, as a user would, before the double click.
    QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, candlePoint);
    QTest::mouseDClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, candlePoint);
    TAddEditForm *itemForm = form.itemForm();
    QVERIFY(itemForm);
    QCOMPARE(itemForm->mode(), ItemFormMode::EditOne);
    QCOMPARE(itemForm->collectionName(), Figurines);
    QCOMPARE(itemForm->fields().textEdit(0)->text(), QStringLiteral("Candle"));
    // Opening the item also moves CollectionsTable to Candle.
    QCOMPARE(db->dm().CollectionsTable->currentKey(), candle);
    itemForm->reject();
    form.reject();
}

void TestBrowseForm::doubleClickOnEmptyGridOpensNothing()
{
    TBrowseForm form(nullptr, QString(), QStringLiteral("Dolls"));
    // With no rows, there is no current item, so nothing opens and no message appears.
    form.StringGrid1DblClick();
    QVERIFY(!form.itemForm());
    QVERIFY(MessageSeam::asked().isEmpty());
    form.reject();
}

void TestBrowseForm::gridFollowsEditAndDelete()
{
    TBrowseForm form(nullptr, QString(), Figurines);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int nameColumn = form.columnOrder().column(0);
    const int widthBefore = form.StringGrid1->columnWidth(nameColumn);
    // Row 1 in name order is Bell.
    form.StringGrid1->setCurrentIndex(form.model()->index(1, nameColumn));
    form.StringGrid1DblClick();
    TAddEditForm *itemForm = form.itemForm();
    QVERIFY(itemForm);
    QCOMPARE(itemForm->fields().textEdit(0)->text(), QStringLiteral("Bell"));

    const QString longName = QStringLiteral("Bell with a much longer name than before");
    itemForm->fields().textEdit(0)->setText(longName);
    // Save updates Bell's row in place: the same key at row 1, and the Name column widens to the
    // new upper-case text plus padding.
    itemForm->Button1Click(); // Save
    QCOMPARE(names(form), (QStringList{"anchor", longName, "Candle"}));
    QCOMPARE(form.model()->key(1), bell);
    QVERIFY(form.StringGrid1->columnWidth(nameColumn) > widthBefore);
    QCOMPARE(form.StringGrid1->columnWidth(nameColumn),
             QFontMetrics(form.StringGrid1->font()).horizontalAdvance(longName.toUpper()) + form.cellPadding());

    // Answers Yes to the delete confirmation.
    MessageSeam::answerWith({QMessageBox::Yes});
    itemForm->Button3Click(); // Delete
    // The row goes at once, but the title keeps its count of 3 until the item form closes.
    QCOMPARE(names(form), (QStringList{"anchor", "Candle"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Browse Figurines Collection (3 Items)"));
    itemForm->reject();
    QCOMPARE(form.windowTitle(), QStringLiteral("Browse Figurines Collection (2 Items)"));
    form.reject();
}

void TestBrowseForm::saveAfterDeleteRefillsTheItemShown()
{
    TBrowseForm form(nullptr, QString(), Figurines);
    form.RadioButton2->setChecked(true);
    // Name falling: Candle, Bell, anchor; row 1 is then Bell.
    form.sortByColumn(form.columnOrder().column(0)); // Candle, Bell, anchor
    form.StringGrid1->setCurrentIndex(form.model()->index(1, 1));
    form.StringGrid1DblClick();
    TAddEditForm *itemForm = form.itemForm();
    QVERIFY(itemForm);
    MessageSeam::answerWith({QMessageBox::Yes});
    itemForm->Button3Click(); // deletes Bell; the item form goes on with Candle, next in name order
    QCOMPARE(itemForm->fields().textEdit(0)->text(), QStringLiteral("Candle"));
    itemForm->fields().textEdit(0)->setText(QStringLiteral("Candle stick"));
    // The save must refill the row of the item shown now (Candle), not the deleted Bell's row, and
    // the rows keep their keys.
    itemForm->Button1Click();
    QCOMPARE(names(form), (QStringList{"Candle stick", "anchor"}));
    QCOMPARE(form.model()->key(0), candle);
    QCOMPARE(form.model()->key(1), anchor);
    itemForm->reject();
    form.reject();
}

void TestBrowseForm::firstActivationMovesOnce()
{
    TBrowseForm form(nullptr, QString(), Figurines);
    const QPoint start = form.pos();
    // The first activation moves the window 25 pixels down; later activations leave it where it
    // is.
    form.FormActivate();
    QCOMPARE(form.pos(), start + QPoint(0, 25));
    form.FormActivate();
    QCOMPARE(form.pos(), start + QPoint(0, 25));
    form.reject();
}

void TestBrowseForm::unusableFilterOpensNothing()
{
    // A filter the store cannot apply makes the constructor throw StoreError, so no form exists
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(
        StoreError, TBrowseForm(nullptr, QStringLiteral("Collection = 'Figurines' And  RetailPrice = ten"), Figurines));
    // The failed constructor still leaves CollectionsTable as it found it and writes no column
    // order.
    verifyTableGivenBack();
    QCOMPARE(storedOrder(Figurines), QStringLiteral("none"));
}

void TestBrowseForm::gridTableFailureStillCloses()
{
    // Dropping GridTable makes writing the column order fail when the form closes.
    TBrowseForm form(nullptr, QString(), Figurines);
    form.show();
    QSqlQuery drop(db->dm().database());
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE GridTable")));
    MessageSeam::answerWith({});
    form.reject(); // the failure is shown at the window's edge, not thrown into Qt
    // The failure appears as a single error box that names GridTable, yet the form still hides,
    // releases CollectionsTable and closes GridTable.
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().at(0).kind, MessageKind::Error);
    QVERIFY(MessageSeam::asked().at(0).text.contains(QStringLiteral("GridTable")));
    QVERIFY(!form.isVisible());
    verifyTableGivenBack();
    QVERIFY(!db->dm().GridTable->isOpen());
}

void TestBrowseForm::itemNoLongerMatchingIsNotOpened()
{
    // The filter lets only Bell through.
    TBrowseForm form(nullptr, QStringLiteral("Collection = 'Figurines' And  Name = 'b*'"), Figurines);
    QCOMPARE(names(form), QStringList{"Bell"});
    form.StringGrid1->setCurrentIndex(form.model()->index(0, 1));
    form.StringGrid1DblClick();
    QVERIFY(form.itemForm());
    // Renaming to Gong means the item no longer passes the filter.
    form.itemForm()->fields().textEdit(0)->setText(QStringLiteral("Gong"));
    form.itemForm()->Button1Click();
    QCOMPARE(names(form), QStringList{"Gong"}); // the grid keeps its copy
    form.itemForm()->reject();
    // Closing the item form recounts with the filter, giving 0 items, while the grid still holds
    // the Gong row.
    QCOMPARE(form.windowTitle(), QStringLiteral("Browse Figurines Collection (0 Items)"));

    // Double-clicking that row checks the item against the filter again and shows a message
    // instead of opening it.
    form.StringGrid1DblClick();
    QVERIFY(!form.itemForm() || !form.itemForm()->isVisible());
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("This item no longer matches the items browsed here."));
    form.reject();
}

void TestBrowseForm::largeCollectionReadsWhatItShows()
{
    // More items than one slice of the column measuring and than the rows the grid holds; the
    // last one by key has the longest name.
    constexpr int Generated = 6000;
    // Names are zero-padded to five digits, so their text order matches their numbers; for
    // example, item 00002 sorts before item 00010.
    QSqlQuery fill(db->dm().database());
    QVERIFY(fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO Collection (Collection, Name, RetailPrice) "
                                     "SELECT 'Figurines', printf('item %05d', i), i * 10000 FROM n")
                          .arg(Generated)));
    const QString longest = QStringLiteral("item %1 with by far the longest name of them all").arg(Generated);
    // The row with the highest ID gets the longest name, which also sorts last: "item 6" comes
    // after "item 0…".
    QVERIFY(fill.exec(QStringLiteral("UPDATE Collection SET Name = '%1' WHERE ID = (SELECT max(ID) FROM Collection)")
                          .arg(longest)));
    // The 6000 generated items plus the three from init.
    const int total = Generated + 3;

    TBrowseForm form(nullptr, QString(), Figurines);
    QAbstractItemModelTester tester(form.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(form.windowTitle(), QStringLiteral("Browse Figurines Collection (%1 Items)").arg(total));
    QCOMPARE(form.model()->rowCount(), total);
    // The count is known, but no rows are held until the grid shows them.
    QCOMPARE(form.model()->heldRows(), 0);

    // The widths grow as the rest is measured, between events.
    const int nameColumn = form.columnOrder().column(0);
    const int longestWidth = QFontMetrics(form.StringGrid1->font()).horizontalAdvance(longest.toUpper()) +
                             form.cellPadding();
    QVERIFY(!form.columnsMeasured());
    // Before showing, the Name column is not yet sized for the longest name.
    QVERIFY(form.StringGrid1->columnWidth(nameColumn) < longestWidth);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Showing reads only the rows in view, far fewer than the total.
    QVERIFY(form.model()->heldRows() < 1000);
    // Waits, handling events, until every row has been measured.
    QTRY_VERIFY(form.columnsMeasured());
    QCOMPARE(form.StringGrid1->columnWidth(nameColumn), longestWidth);

    // Keys move through the whole grid at once.
    form.StringGrid1->setFocus();
    form.StringGrid1->setCurrentIndex(form.model()->index(0, nameColumn));
    QTest::keyClick(form.StringGrid1, Qt::Key_PageDown);
    const int pageRow = form.StringGrid1->currentIndex().row();
    QVERIFY(pageRow > 10);
    // After anchor, Bell and Candle, row r holds item r − 2; for example, row 3 holds "item
    // 00001".
    QCOMPARE(form.model()->text(pageRow, nameColumn), QStringLiteral("item %1").arg(pageRow - 2, 5, 10, QLatin1Char('0')));
    QTest::keyClick(form.StringGrid1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(form.StringGrid1->currentIndex().row(), total - 1);
    QCOMPARE(form.model()->text(total - 1, nameColumn), longest);
    QTest::keyClick(form.StringGrid1, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 0);
    QCOMPARE(form.model()->text(0, nameColumn), QStringLiteral("anchor"));

    // The scroll bar's thumb dragged to the middle shows the rows there.
    QScrollBar *bar = form.StringGrid1->verticalScrollBar();
    // Half the scroll range shows rows near the middle of all 6003.
    bar->setValue(bar->maximum() / 2);
    const int middle = form.StringGrid1->rowAt(form.StringGrid1->viewport()->height() / 2);
    QVERIFY(middle > total / 3 && middle < 2 * total / 3);
    form.StringGrid1->viewport()->repaint();
    // Painting the middle rows still keeps no more than CachedRows rows held.
    QVERIFY(form.model()->heldRows() <= BrowseModel::CachedRows);

    // A right click on the name's heading, falling, puts the longest name first; the current item
    // stays selected where it went.
    form.StringGrid1->setCurrentIndex(form.model()->index(1, nameColumn)); // Bell
    form.RadioButton2->setChecked(true);
    QTest::mouseClick(form.StringGrid1->horizontalHeader()->viewport(), Qt::RightButton, {},
                      headingPoint(form, nameColumn));
    // Falling name order puts the longest name first and anchor last, and Bell, current, moves
    // with its row to total − 2.
    QCOMPARE(form.model()->text(0, nameColumn), longest);
    QCOMPARE(form.model()->text(total - 1, nameColumn), QStringLiteral("anchor"));
    QCOMPARE(form.model()->key(form.StringGrid1->currentIndex().row()), bell);
    QCOMPARE(form.StringGrid1->currentIndex().row(), total - 2);

    // A double click opens the item of that row.
    const QPoint first = cellPoint(form, 0, nameColumn);
    QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, first);
    QVERIFY(form.itemForm());
    // The item form's name edit shows the name cut to the field's maximum length.
    QCOMPARE(form.itemForm()->fields().textEdit(0)->text(), longest.left(FieldCatalogue::maxLength(0)));
    form.itemForm()->reject();
    form.reject();
}

// QTEST_MAIN supplies main and the application object; the .moc include is needed because the
// QObject class is declared in this .cpp file.
QTEST_MAIN(TestBrowseForm)
#include "TestBrowseForm.moc"
