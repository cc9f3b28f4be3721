// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "common/TestDatabase.h"
#include "items/BrowseModel.h"
#include "items/TAddEditForm.h"
#include "items/TBrowseForm.h"
#include "items/TFindForm.h"
#include "store/StoreError.h"
#include "widgets/DropDownProbe.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>

namespace {

const QString Figurines = QStringLiteral("Figurines");

// Positions in the field list.
constexpr int NameEntry = 0;
// These are positions in the drop-down list, not FieldLayout indices; createdForCollection shows
// that once labels drop out of the list, later positions shift, so entry 16 can carry field 17's
// label.
constexpr int RetailPriceEntry = 3;
constexpr int QuantityEntry = 14;
constexpr int LimitedEditionEntry = 18;
constexpr int Check2Entry = 42;

// Walks the browse model row by row in display order and takes the text of whichever column is
// shown first, which the expected lists show to be the item name.
QStringList browsedNames(const TBrowseForm &form)
{
    QStringList names;
    for (int r = 0; r < form.model()->rowCount(); ++r)
        names.append(form.model()->text(r, form.columnOrder().column(0)));
    return names;
}

} // namespace

class TestFindForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fixed US English locale makes number parsing and money formatting the same on every
    // machine, so "10.5" and "$12.50" mean one thing here.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void createdForCollection();
    void fieldListShowsSevenRows_data();
    void fieldListShowsSevenRows();
    void emptyTextIsRefused_data();
    void emptyTextIsRefused();
    void yesNoTakesTrueOrFalseOnly();
    void fieldSearchOpensBrowse_data();
    void fieldSearchOpensBrowse();
    void browseFromFindRemembersColumnOrder();
    void badNumberOpensNothing();
    void fullTextSearchOpensItemForm();

private:
    // Built fresh in init and dropped in cleanup, so every test starts from the same seeded items.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingStatusSink> status;
};

void TestFindForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // An empty result from DataModule1Create is taken as success; anything returned would mean the
    // data module failed to set up.
    QVERIFY(db->dm().DataModule1Create().isEmpty());
    db->addCollection(Figurines);
    // The layout is loaded before any form is built, because TFindForm reads FieldLayout labels
    // when it is constructed.
    db->dm().LoadFieldLayout(Figurines);
    // Both "Bell" and "bell tower" start with "bell" in different cases, so case-insensitive
    // prefix searches can be told apart from exact ones.
    db->addItem(Figurines, {{"Name", "Bell"}, {"RetailPrice", "10"}, {"Quantity", "10"}, {"LimitedEdition", true}});
    // Quantity holds "100 pieces", so it is text, and a Quantity search for "10" must match it by
    // prefix.
    db->addItem(Figurines, {{"Name", "bell tower"}, {"RetailPrice", "100"}, {"Quantity", "100 pieces"}});
    // "Blue bell" has "bell" only inside its name and notes, so a name-prefix search must skip it
    // while a full-text search can find it.
    db->addItem(Figurines, {{"Name", "Blue bell"}, {"RetailPrice", "10.5"}, {"Check2", true}, {"Notes", "a bell"}});
    db->addItem(Figurines, {{"Name", "O'Brien's jug"}, {"Quantity", "2"}});
    // This item matches several Figurines searches but lives in Stamps, so it turning up in any
    // result would mean the collection filter was lost.
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Bell stamp"}, {"RetailPrice", "10"}, {"LimitedEdition", true}});
    // Message boxes go through the seam instead of showing, so tests never block and can read back
    // every question from asked().
    MessageSeam::answerWith({});
    status = std::make_unique<RecordingStatusSink>();
}

void TestFindForm::cleanup()
{
    // Teardown runs in the reverse order of init, releasing the status sink and message seam
    // before the database they were used against.
    status.reset();
    MessageSeam::reset();
    db.reset();
}

void TestFindForm::createdForCollection()
{
    // Labels are changed before the form is built because the list is filled at construction; the
    // two unit labels are the ones the form leaves out.
    FieldLayout[16].Label = QStringLiteral("Dimension unit");
    FieldLayout[18].Label = QStringLiteral("Weight unit");
    FieldLayout[7].IsVisible = false;
    FieldLayout[1].Label = QStringLiteral("Range");
    TFindForm form(nullptr, Figurines);
    QCOMPARE(form.windowTitle(), QStringLiteral("Find Figurines items"));
    QCOMPARE(form.statusTip(), QStringLiteral("Find items in a particular collection"));
    QCOMPARE(helpContext(&form), 3002);
    // The list still holds 44 entries after both unit fields drop out.
    QCOMPARE(form.OvcComboBox1->count(), 44);
    QCOMPARE(form.OvcComboBox1->currentIndex(), 0);
    QCOMPARE(form.OvcComboBox1->maxVisibleItems(), 7);
    QVERIFY(!form.OvcComboBox1->isEditable());
    QCOMPARE(form.OvcComboBox1->itemText(1), QStringLiteral("Range"));
    // Hiding field 7 in the layout does not remove it from the list of searchable fields.
    QCOMPARE(form.OvcComboBox1->itemText(7), FieldLayout[7].Label); // hidden, still offered
    QCOMPARE(form.OvcComboBox1->findText(QStringLiteral("Dimension unit")), -1);
    QCOMPARE(form.OvcComboBox1->findText(QStringLiteral("Weight unit")), -1);
    // Because field 16 is left out, entry 16 shows the label of field 17.
    QCOMPARE(form.OvcComboBox1->itemText(16), FieldLayout[17].Label);
    QVERIFY(form.RadioButton1->isChecked());
    QVERIFY(!form.RadioButton2->isChecked());
    QCOMPARE(form.RadioButton2->text(), QStringLiteral("  Full text search on Description field"));
    // Both edits stay enabled whatever radio button is chosen; Button1Click reads only the edit
    // that matches the choice.
    QVERIFY(form.Edit1->isEnabled());
    QVERIFY(form.Edit2->isEnabled());
}

void TestFindForm::fieldListShowsSevenRows_data()
{
    QTest::addColumn<QString>("style");
    // One row per installed style, because how many rows a popup shows depends on the style that
    // draws it.
    for (const QString &style : QStyleFactory::keys())
        QTest::newRow(qPrintable(style)) << style;
}

void TestFindForm::fieldListShowsSevenRows()
{
    QFETCH(QString, style);
    // The style is set for the whole application, so it stays in force for the following rows
    // until the next one replaces it.
    QApplication::setStyle(QStyleFactory::create(style));
    TFindForm form(nullptr, Figurines);
    form.show();
    // The drop-down row count is only meaningful once the window is really on screen and has its
    // geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(visibleDropDownRows(form.OvcComboBox1), 7);
}

void TestFindForm::emptyTextIsRefused_data()
{
    QTest::addColumn<bool>("fullText");
    QTest::newRow("field search") << false;
    QTest::newRow("full text") << true;
}

void TestFindForm::emptyTextIsRefused()
{
    QFETCH(bool, fullText);
    TFindForm form(nullptr, Figurines);
    form.RadioButton2->setChecked(fullText);
    QLineEdit *empty = fullText ? form.Edit2 : form.Edit1;
    (fullText ? form.Edit1 : form.Edit2)->setText(QStringLiteral("bell")); // the other edit is not read
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("You must enter some text!"));
    QCOMPARE(MessageSeam::asked().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // After the refusal, focus moves to the empty edit so the user can type straight away.
    QCOMPARE(form.focusWidget(), empty);
    QVERIFY(!form.browseForm());
    QVERIFY(!form.itemForm());
    // The empty check runs before the "Locating Items" status, so no status is ever shown for
    // empty input.
    QVERIFY(status->shown.isEmpty());
}

void TestFindForm::yesNoTakesTrueOrFalseOnly()
{
    TFindForm form(nullptr, Figurines);
    form.OvcComboBox1->setCurrentIndex(LimitedEditionEntry);
    form.Edit1->setText(QStringLiteral("yes"));
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    // "yes" is refused for a yes/no field; only TRUE or FALSE, in any case, is accepted (see the
    // "yes/no" rows).
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("This field must be TRUE or FALSE"));
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Information);
    QVERIFY(!form.browseForm());
    // Unlike the empty-text check, this check happens after the status is shown, and the status is
    // cleared again afterwards.
    QCOMPARE(status->shown, QStringList{"Locating Items . . ."});
    QCOMPARE(status->current, QString());
    // The items table is closed again even though the search was refused.
    QVERIFY(!db->dm().CollectionsTable->isOpen());
}

void TestFindForm::fieldSearchOpensBrowse_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // "BELL" matches "Bell" and "bell tower" whatever their case, but not "Blue bell", which only
    // contains it, nor the Stamps item.
    QTest::newRow("name prefix") << NameEntry << "BELL" << QStringList{"Bell", "bell tower"};
    // The apostrophe in the search text must not break the filter built from it.
    QTest::newRow("apostrophe") << NameEntry << "O'Brien" << QStringList{"O'Brien's jug"};
    // Money is matched exactly: "10" finds the price 10 but not 100 or 10.5.
    QTest::newRow("money exactly") << RetailPriceEntry << "10" << QStringList{"Bell"};
    // Text fields are matched by prefix: "10" finds "10" and "100 pieces" but not "2".
    QTest::newRow("text prefix") << QuantityEntry << "10" << QStringList{"Bell", "bell tower"};
    QTest::newRow("yes/no") << LimitedEditionEntry << "True" << QStringList{"Bell"};
    // Custom yes/no fields follow the same rule; Check2 is set only on "Blue bell".
    QTest::newRow("custom yes/no") << Check2Entry << "true" << QStringList{"Blue bell"};
    // A search with no matches still opens a browse window, titled "(0 Items)".
    QTest::newRow("nothing found") << NameEntry << "zebra" << QStringList{};
}

void TestFindForm::fieldSearchOpensBrowse()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TFindForm form(nullptr, Figurines);
    form.OvcComboBox1->setCurrentIndex(entry);
    form.Edit1->setText(text);
    // Text in the full-text edit must be ignored while field search is selected.
    form.Edit2->setText(QStringLiteral("ignored"));
    form.Button1Click();
    TBrowseForm *browse = form.browseForm();
    QVERIFY(browse);
    QVERIFY(browse->isVisible());
    QCOMPARE(browse->collectionName(), Figurines);
    QCOMPARE(browsedNames(*browse), expected);
    // The title counts the rows actually found, not the size of the collection.
    QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Figurines Collection (%1 Items)").arg(expected.size()));
    QVERIFY(MessageSeam::asked().isEmpty());
    QCOMPARE(status->shown, QStringList{"Locating Items . . ."});
    QCOMPARE(status->current, QString());
    browse->reject();
    // Closing the browse window also closes the items table and clears the filter the search put
    // on it.
    QVERIFY(!db->dm().CollectionsTable->isOpen());
    QCOMPARE(db->dm().CollectionsTable->filter(), QString());
}

void TestFindForm::browseFromFindRemembersColumnOrder()
{
    TFindForm form(nullptr, Figurines);
    // "b" matches every Figurines name that starts with b.
    form.Edit1->setText(QStringLiteral("b"));
    form.Button1Click();
    QVERIFY(form.browseForm());
    form.browseForm()->reject();

    Table &grid = *db->dm().GridTable;
    grid.open();
    // Closing the browse window leaves exactly one grid row, stored under the collection name.
    QCOMPARE(grid.recordCount(), 1);
    QVERIFY(grid.locate(QStringLiteral("CollectionName"), Figurines));
    QCOMPARE(grid.fieldText(QStringLiteral("GridData")).size(), 46);
    // The grid table is reset so the database is torn down with nothing left open.
    grid.reset();
}

void TestFindForm::badNumberOpensNothing()
{
    TFindForm form(nullptr, Figurines);
    form.OvcComboBox1->setCurrentIndex(RetailPriceEntry);
    form.Edit1->setText(QStringLiteral("ten"));
    // Text that is not a number in a money field makes the store throw, and the error passes out
    // of Button1Click instead of showing a message.
    QVERIFY_THROWS_EXCEPTION(StoreError, form.Button1Click());
    QVERIFY(!form.browseForm());
    // No browse window is left behind after the throw, not even as an orphaned child of the form.
    QVERIFY(form.findChildren<TBrowseForm *>().isEmpty());
    QCOMPARE(status->current, QString());
    const Table &items = *db->dm().CollectionsTable;
    // The throw still leaves the items table closed and its filter cleared.
    QVERIFY(!items.isOpen());
    QCOMPARE(items.filter(), QString());
}

void TestFindForm::fullTextSearchOpensItemForm()
{
    TFindForm form(nullptr, Figurines);
    form.RadioButton2->setChecked(true);
    form.Edit2->setText(QStringLiteral("bell"));
    form.Button1Click();
    TAddEditForm *itemForm = form.itemForm();
    QVERIFY(itemForm);
    // A full-text search opens the item editor in notes-search mode instead of a browse window.
    QCOMPARE(itemForm->mode(), ItemFormMode::NotesSearch);
    QCOMPARE(itemForm->collectionName(), Figurines);
    QVERIFY(!form.browseForm());
    QVERIFY(MessageSeam::asked().isEmpty());
    itemForm->reject();
    // Closing the item form releases the items table it used for the search.
    QVERIFY(!db->dm().CollectionsTable->isOpen());
}

QTEST_MAIN(TestFindForm)
#include "TestFindForm.moc"
