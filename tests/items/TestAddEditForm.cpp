// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemTestHelpers.h"
#include "RecordingStatusSink.h"
#include "common/DatabaseSnapshot.h"
#include "common/PictureHelpers.h"
#include "items/FindTextDialog.h"
#include "items/ItemFields.h"
#include "items/MoneyEdit.h"
#include "items/NotesEditor.h"
#include "items/PicturePanel.h"
#include "items/TAddEditForm.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"
#include "store/Table.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Registering these enum types lets QTest::addColumn and QFETCH carry form modes and message-box
// answers in data rows.
Q_DECLARE_METATYPE(ItemFormMode)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {
// All tests work on this collection; items added under "Trains" check that other collections never
// show up in counts, lists or searches.
const QString Dolls = QStringLiteral("Dolls");

// CURIODEX_TEST_DATA is pasted next to a string literal inside QStringLiteral, so it must expand
// to a literal; the file name is read as Latin-1.
QString picture(const char *name)
{
    return QStringLiteral(CURIODEX_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}
} // namespace

// Drives TAddEditForm through its handlers (Button1Click and the like) and sometimes through real
// mouse or key events. Each test gets a fresh TestDatabase. Message, file-dialog and shell seams
// record what would have been shown, so no real dialog blocks the run.
class TestAddEditForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected money texts such as "$1,234,567.8912" and the English message texts assume this
    // default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void showsTheItem();
    void printsTheItemOnShow_data();
    void printsTheItemOnShow();
    void layoutPlacesLabelsAndHides();
    void tabOrderFollowsRanks();
    void firstActivationOnly();

    void unchangedSavesKeepEveryColumn();
    void savesWhatWasTyped();
    void textLimitsCountCharactersAsShown();
    void requiredField();
    void addSavesAndAutoClears_data();
    void addSavesAndAutoClears();
    void failedSaveKeepsTyping_data();
    void failedSaveKeepsTyping();
    void editOnEmptyCollectionAdds();
    void deleteOnEmptyCollection();
    void deleteShowsNextItem_data();
    void deleteShowsNextItem();
    void refusedDeleteSaysWhy();
    void navigator();
    void closeClearsStatusAndTable_data();
    void closeClearsStatusAndTable();

    void listsFilledOnceSorted();
    void learning_data();
    void learning();
    void refusedLearningKeepsTheList();
    void leavingListFieldWithTabAsks();
    void clickingCloseAsksFirst();

    void picturesBySlot();
    void loadAndClearPictures();
    void viewPicture_data();
    void viewPicture();
    void notesEditorsStayEqual();
    void notesSearch();

private:
    // The form is always opened on Dolls with no parent; the search text only has an effect in
    // NotesSearch mode.
    std::unique_ptr<TAddEditForm> open(ItemFormMode mode, const QString &search = QString());
    QString fieldText(TAddEditForm &form, int field) const;
    void setFieldText(TAddEditForm &form, int field, const QString &text);

    // init recreates both for every test and cleanup drops them, the status sink before the
    // database.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingStatusSink> status;
};

// Each test starts from an empty Dolls collection with its field layout loaded, default system
// options, and no queued message answers. Tests then change FieldLayout or SysConfigRec before
// calling open, so those changes take effect in the form built next.
void TestAddEditForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(Dolls);
    db->dm().LoadFieldLayout(Dolls);
    // Resets the global options, so AutoClear or PicturesDirectory set by one test cannot reach
    // the next.
    SysConfigRec = SysConfigRecord{};
    status = std::make_unique<RecordingStatusSink>();
    // No answers are queued; tests that expect a Yes/No prompt queue their answer just before the
    // call that asks.
    MessageSeam::answerWith({});
}

// Seams are reset first, so recorded prompts, queued file names and recorded shell opens never
// leak into the next test.
void TestAddEditForm::cleanup()
{
    MessageSeam::reset();
    FileDialogSeam::reset();
    ShellSeam::reset();
    status.reset();
    db.reset();
}

std::unique_ptr<TAddEditForm> TestAddEditForm::open(ItemFormMode mode, const QString &search)
{
    return std::make_unique<TAddEditForm>(nullptr, Dolls, mode, search);
}

// Text fields are read from their QLineEdit and list fields from the combo's current text. Any
// other control, such as a money edit or check box, gives an empty string, so tests read those
// through ItemFields directly.
QString TestAddEditForm::fieldText(TAddEditForm &form, int field) const
{
    const ItemFields &f = form.fields();
    if (QLineEdit *edit = f.textEdit(field))
        return edit->text();
    if (QComboBox *box = f.comboBox(field))
        return box->currentText();
    return {};
}

// On a combo this sets the edit text without choosing an entry, which is how the learning tests
// type a value the list does not hold. A field with neither control is left untouched.
void TestAddEditForm::setFieldText(TAddEditForm &form, int field, const QString &text)
{
    const ItemFields &f = form.fields();
    if (QLineEdit *edit = f.textEdit(field))
        edit->setText(text);
    else if (QComboBox *box = f.comboBox(field))
        box->setEditText(text);
}

// One row per mode. Add uses help context 2001 and a caption without a count. The three edit modes
// use 2002 and count only the two Dolls items, not the Trains item. Only Edit and NotesSearch show
// the record navigator.
void TestAddEditForm::modes_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<bool>("editing"); // Delete shown, Clear and Auto. hidden
    QTest::addColumn<bool>("navigator");
    QTest::newRow("add") << ItemFormMode::Add << "Add Dolls Items" << 2001 << "Add new items to the Dolls collection"
                         << false << false;
    QTest::newRow("edit") << ItemFormMode::Edit << "Edit Dolls Collection (2 Items)" << 2002
                          << "Edit items in the Dolls collection" << true << true;
    QTest::newRow("one item") << ItemFormMode::EditOne << "Edit Dolls Collection (2 Items)" << 2002
                              << "Edit items in the Dolls collection" << true << false;
    QTest::newRow("notes search") << ItemFormMode::NotesSearch << "Edit Dolls Collection (2 Items)" << 2002
                                  << "Edit items in the Dolls collection" << true << true;
}

// Two Dolls items and one Trains item are added before the form opens. The caption's "(2 Items)"
// therefore shows the count is limited to the collection.
void TestAddEditForm::modes()
{
    QFETCH(ItemFormMode, mode);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(QString, statusTip);
    QFETCH(bool, editing);
    QFETCH(bool, navigator);
    db->addItem(Dolls, {{"Name", "Anna"}});
    db->addItem(Dolls, {{"Name", "Bea"}});
    db->addItem("Trains", {{"Name", "Atlas"}});
    if (mode == ItemFormMode::EditOne) { // as the browse window leaves the table
        Table &t = *db->dm().CollectionsTable;
        t.setFilter("Collection = 'Dolls'");
        t.setFiltered(true);
        t.open();
    }
    auto form = open(mode);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(helpContext(form.get()), help);
    QCOMPARE(form->statusTip(), statusTip);
    // The form always opens at its fixed client size, on the first page.
    QCOMPARE(form->size(), QSize(TAddEditForm::ClientWidth, TAddEditForm::ClientHeight));
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(form->Button3->isVisibleTo(form.get()), editing);
    QCOMPARE(form->Button8->isVisibleTo(form.get()), !editing);
    QCOMPARE(form->CheckBox1->isVisibleTo(form.get()), !editing);
    QCOMPARE(form->DBNavigator1->isVisibleTo(form.get()), navigator);
    // Button4 (print) stays hidden in every row here; printsTheItemOnShow covers when it appears.
    QVERIFY(!form->Button4->isVisibleTo(form.get()));
    // Anna was added first and also sorts first, so every edit mode opens on her while Add opens
    // blank.
    QCOMPARE(fieldText(*form, 0), QString(mode == ItemFormMode::Add ? "" : "Anna"));
    form->Button2Click();
    // Resetting the shared table keeps EditOne's filter from reaching later rows.
    db->dm().CollectionsTable->reset();
}

void TestAddEditForm::printsTheItemOnShow_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::addColumn<bool>("print");
    QTest::newRow("add") << ItemFormMode::Add << false;
    QTest::newRow("edit") << ItemFormMode::Edit << true;
    QTest::newRow("one item") << ItemFormMode::EditOne << true;
    QTest::newRow("notes search") << ItemFormMode::NotesSearch << true;
}

// The print button shows in every mode except Add. Clicking it passes the form itself and the id
// of the item on show, here Anna as the first item, to the installed handler.
void TestAddEditForm::printsTheItemOnShow()
{
    QFETCH(ItemFormMode, mode);
    QFETCH(bool, print);
    const qint64 anna = db->addItem(Dolls, {{"Name", "Anna"}});
    db->addItem(Dolls, {{"Name", "Bea"}});
    if (mode == ItemFormMode::EditOne) {
        Table &t = *db->dm().CollectionsTable;
        t.setFilter("Collection = 'Dolls'");
        t.setFiltered(true);
        t.open();
    }
    QList<qint64> printed;
    QWidget *printedFrom = nullptr;
    // The handler is static and captures locals by reference, so it is cleared again before this
    // function returns.
    TAddEditForm::setPrintHandler([&](QWidget *form, qint64 id) {
        printedFrom = form;
        printed.append(id);
    });
    auto form = open(mode);
    QCOMPARE(form->Button4->isVisibleTo(form.get()), print);
    if (print) {
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(printed, QList<qint64>{anna});
        QCOMPARE(printedFrom, form.get());
    }
    TAddEditForm::setPrintHandler({});
    form->Button2Click();
    db->dm().CollectionsTable->reset();
}

// Anna comes from the awkwardItem fixture; Bea has only a name and two measure texts, one of which
// matches no choice.
void TestAddEditForm::showsTheItem()
{
    db->addItem(Dolls, awkwardItem("Anna"));
    db->addItem(Dolls, {{"Name", "Bea"}, {"DMeasure", "inches"}, {"WMeasure", "KG."}});
    auto form = open(ItemFormMode::Edit);
    const ItemFields &f = form->fields();
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Anna"));
    QCOMPARE(fieldText(*form, 2), QStringLiteral("Acme"));
    QCOMPARE(fieldText(*form, 8), QStringLiteral("sometime in spring"));
    // Stored money shows with a currency sign, thousands grouping and up to four decimals. A zero
    // amount shows as "$0.00", and field 39 proves the smallest fraction, 0.0001, is kept.
    QCOMPARE(f.moneyEdit(3)->text(), QStringLiteral("$12.50"));
    QCOMPARE(f.moneyEdit(4)->text(), QStringLiteral("$1,234,567.8912"));
    QCOMPARE(f.moneyEdit(6)->text(), QStringLiteral("$0.00"));
    QCOMPARE(f.moneyEdit(39)->text(), QStringLiteral("$0.0001"));
    QCOMPARE(f.comboBox(16)->currentText(), QStringLiteral("In.")); // stored as in.
    QCOMPARE(f.comboBox(18)->currentIndex(), -1);                   // pounds is no choice
    QVERIFY(f.checkBox(20)->isChecked());
    QVERIFY(f.checkBox(44)->isChecked());
    QVERIFY(!f.checkBox(43)->isChecked());
    // Notes come back unchanged, keeping the no-break space and the trailing newline, and both
    // notes editors hold the same text.
    QCOMPARE(form->RichEdit1->notes(), QStringLiteral("first line\nsecond line\u00a0with a hard space\n"));
    QCOMPARE(form->RichEdit2->notes(), form->RichEdit1->notes());
    // On show, picture slot 1 is selected and its button is checked, while other slots still keep
    // their stored paths.
    QCOMPARE(form->currentPictureSlot(), 1);
    QVERIFY(form->PictureButtons[0]->isChecked());
    QCOMPARE(form->picturePath(2), awkwardItem("Anna").value("Image2").toString());

    // Stepping to Bea clears what Anna had: "inches" matches no entry, so index -1; "KG." shows as
    // the "Kg." choice; missing money shows $0.00; notes and picture paths come back empty.
    form->DBNavigator1Click(RecordNavigator::Next);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Bea"));
    QCOMPARE(f.comboBox(16)->currentIndex(), -1);
    QCOMPARE(f.comboBox(18)->currentText(), QStringLiteral("Kg."));
    QCOMPARE(f.moneyEdit(3)->text(), QStringLiteral("$0.00"));
    QVERIFY(form->RichEdit1->toPlainText().isEmpty());
    QCOMPARE(form->picturePath(2), QString());
}

// The layout is changed before the form is built; FormActivate then places each label, control and
// check-box caption from FieldLayout.
void TestAddEditForm::layoutPlacesLabelsAndHides()
{
    FieldLayout[1] = {QStringLiteral("Maker's Series & Line"), 200, 300, 5, true};
    FieldLayout[13].IsVisible = false;
    FieldLayout[16].Label = QStringLiteral("Units");
    FieldLayout[16].LeftPosition = 400;
    FieldLayout[21].TopPosition = 16;
    FieldLayout[44].Label = QStringLiteral("Signed & boxed");
    FieldLayout[0].Label = QStringLiteral("Title");
    auto form = open(ItemFormMode::Add);
    form->FormActivate();
    const ItemFields &f = form->fields();

    QCOMPARE(f.control(1)->pos(), QPoint(200, 300));
    // A label sits 14 pixels above its control: top 300 puts the label at 286, and top 16 below
    // puts it at 2.
    QCOMPARE(f.label(1)->pos(), QPoint(200, 286));
    QCOMPARE(f.label(1)->text(), QStringLiteral("Maker's Series & Line"));
    // Field 1 lands on the first sheet and field 21 on the second.
    QCOMPARE(f.control(1)->parentWidget(), form->TabSheet1);
    QCOMPARE(f.label(21)->y(), 2); // a field at top 16 has its label at top 2
    QCOMPARE(f.control(21)->parentWidget(), form->TabSheet2);
    // Hiding a field hides its label too, while its neighbour 12 stays visible.
    QVERIFY(!f.control(13)->isVisibleTo(form.get()));
    QVERIFY(!f.label(13)->isVisibleTo(form.get()));
    QVERIFY(f.control(12)->isVisibleTo(form.get()));
    QVERIFY(f.label(12)->isVisibleTo(form.get()));
    // Field 16 moves to its new left edge but has no label at all. The label text "Units" appears
    // on no QLabel anywhere in the form.
    QCOMPARE(f.control(16)->x(), 400);
    QVERIFY(f.label(16) == nullptr);
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    QVERIFY(std::none_of(labels.cbegin(), labels.cend(), [](const QLabel *l) { return l->text() == u"Units"; }));
    // A check box carries its label as its own caption, with '&' doubled so Qt shows a literal
    // ampersand instead of treating it as a mnemonic.
    QCOMPARE(f.checkBox(44)->text(), QStringLiteral("Signed && boxed"));
    // Only field 0's label is bold, and it uses the layout's label text.
    QCOMPARE(f.label(0)->text(), QStringLiteral("Title"));
    QVERIFY(f.label(0)->font().bold());
    QVERIFY(!f.label(2)->font().bold());
}

// Page 1 ranks become 3..23 and page 2 ranks run from 24 at field 21 down to 0 at field 45. The
// three overrides then rank 13, 0, 1 as 0, 1, 2. Field 12 has rank 15 and field 14 has rank 17,
// since 13's old 16 is gone, so 12 is followed by 14. Fields 13 and 45 both have rank 0 and each
// still leads its own order, so ranks are compared within a page.
void TestAddEditForm::tabOrderFollowsRanks()
{
    // Page 1 in the order Color, Name, Series, then the rest by number; page 2 reversed.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        FieldLayout[n].TabOrder = n < 21 ? n + 3 : 45 - n;
    FieldLayout[13].TabOrder = 0;
    FieldLayout[0].TabOrder = 1;
    FieldLayout[1].TabOrder = 2;
    auto form = open(ItemFormMode::Add);
    // ApplyLayout is called directly here instead of through FormActivate.
    form->ApplyLayout();
    const ItemFields &f = form->fields();
    // Walks the focus chain from a, skipping widgets that take no focus and a's own children, and
    // stops at a window boundary. It then reports whether the next focusable field is b.
    auto follows = [&f](int a, int b) {
        QWidget *w = f.control(a)->nextInFocusChain();
        while (w && !w->isWindow() && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        // A combo box's line edit follows its box in the chain.
        while (w && w->parentWidget() == f.control(a))
            w = w->nextInFocusChain();
        return w == f.control(b);
    };
    QVERIFY(follows(13, 0));
    QVERIFY(follows(0, 1));
    QVERIFY(follows(1, 2));
    QVERIFY(follows(12, 14));
    QVERIFY(follows(45, 44));
    QVERIFY(follows(22, 21));
}

// Only the first FormActivate acts. It moves the window down 25 pixels, applies the layout and
// opens the find dialog with the search text, without searching yet. A second activation neither
// moves the window nor re-reads the changed layout, so x stays 16 and the label stays "Name". It
// also does not reopen the closed find dialog.
void TestAddEditForm::firstActivationOnly()
{
    db->addItem(Dolls, {{"Name", "Anna"}, {"Notes", "a rose"}});
    auto form = open(ItemFormMode::NotesSearch, "rose");
    const QPoint start = form->pos();
    form->FormActivate();
    QCOMPARE(form->pos(), start + QPoint(0, 25));
    QVERIFY(form->FindDialog1->isVisible());
    QCOMPARE(form->FindDialog1->findText(), QStringLiteral("rose"));
    QVERIFY(!form->searchHit());

    form->FindDialog1->close();
    FieldLayout[0].LeftPosition = 300;
    FieldLayout[0].Label = QStringLiteral("Changed");
    form->FormActivate();
    QCOMPARE(form->pos(), start + QPoint(0, 25));
    QCOMPARE(form->fields().control(0)->x(), 16);
    QCOMPARE(form->fields().label(0)->text(), QStringLiteral("Name"));
    QVERIFY(!form->FindDialog1->isVisible());
    form->Button2Click();
}

// rawItemRow gives each column as SQL literal text, such as 'text' or NULL, in itemColumns order.
// Three saves of an untouched form must leave every column as it was, including the hidden field
// 27.
void TestAddEditForm::unchangedSavesKeepEveryColumn()
{
    const qint64 id = db->addItem(Dolls, awkwardItem("Anna"));
    const QStringList before = rawItemRow(*db, id);
    FieldLayout[27].IsVisible = false; // Text7 holds "hidden value"
    auto form = open(ItemFormMode::Edit);
    form->FormActivate();
    for (int i = 0; i < 3; ++i)
        form->Button1Click();
    QCOMPARE(rawItemRow(*db, id), before);

    // Changing one field writes that column and keeps the hidden one.
    setFieldText(*form, 7, "Fair");
    form->Button1Click();
    form->Button1Click();
    const QStringList after = rawItemRow(*db, id);
    const QStringList columns = FieldCatalogue::itemColumns();
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(after[i], columns[i] == u"PurchasedFrom" ? QStringLiteral("'Fair'") : before[i]);
    form->Button2Click();
}

// Everything is set through the controls and then saved once. Hidden field 27 is filled in code
// here and must still be written.
void TestAddEditForm::savesWhatWasTyped()
{
    const qint64 id = db->addItem(Dolls, awkwardItem("Anna"));
    FieldLayout[27].IsVisible = false;
    auto form = open(ItemFormMode::Edit);
    form->FormActivate();
    const ItemFields &f = form->fields();
    setFieldText(*form, 0, "  Anna  ");
    setFieldText(*form, 1, "Short");
    setFieldText(*form, 27, "still saved");
    // Money is stored as an integer scaled by 10000: 250000.125 × 10000 = 2500001250. A cleared
    // money edit stores 0.
    f.moneyEdit(3)->setText("250000.125");
    f.moneyEdit(5)->clear();
    f.comboBox(16)->setCurrentIndex(1);
    f.checkBox(20)->setChecked(false);
    // Slot 5 is selected and Button7 clears its picture, so Image5 is written as NULL. Image2,
    // which was not touched, keeps its long path.
    form->PictureButtonsClick(5);
    form->Button7Click();
    form->RichEdit1->setPlainText("new notes");
    // Leaving the notes box is what brings the typed notes into what Button1Click saves.
    form->RichEdit1Exit();
    form->Button1Click();

    const QStringList row = rawItemRow(*db, id);
    auto value = [&row](const char *column) { return row.at(FieldCatalogue::itemColumns().indexOf(column)); };
    // Leading and trailing blanks in a text field are saved as typed, not trimmed.
    QCOMPARE(value("Name"), QStringLiteral("'  Anna  '"));
    QCOMPARE(value("Series"), QStringLiteral("'Short'"));
    QCOMPARE(value("Text7"), QStringLiteral("'still saved'"));
    QCOMPARE(value("RetailPrice"), QStringLiteral("2500001250"));
    QCOMPARE(value("CurrentValue"), QStringLiteral("0"));
    QCOMPARE(value("DMeasure"), QStringLiteral("'Cm.'"));
    QCOMPARE(value("WMeasure"), QStringLiteral("'pounds'")); // left alone, so kept
    QCOMPARE(value("LimitedEdition"), QStringLiteral("0"));
    QCOMPARE(value("Image5"), QStringLiteral("NULL"));
    QCOMPARE(value("Image2"), QStringLiteral("'%1'").arg(awkwardItem("").value("Image2").toString()));
    QCOMPARE(value("Notes"), QStringLiteral("'new notes'"));
    QCOMPARE(db->dm().CollectionsTable->fieldText("Name"), QStringLiteral("  Anna  ")); // still current
    form->Button2Click();
}

// A field of 30 takes 30 emoji (two UTF-16 units each), in text and list fields alike.
void TestAddEditForm::textLimitsCountCharactersAsShown()
{
    const QString emoji = QStringLiteral("😀");
    // Text7 starts with 20 emoji; 15 more are appended, 35 in all, and 30 are kept, which is 60
    // UTF-16 units. The Manufacturer list field takes 40 and also keeps 30.
    const qint64 id = db->addItem(Dolls, {{"Name", "Anna"}, {"Text7", emoji.repeated(20)}});
    auto form = open(ItemFormMode::Edit);
    form->FormActivate();
    const ItemFields &f = form->fields();
    QCOMPARE(f.textEdit(27)->text(), emoji.repeated(20));
    // end(false) moves the cursor to the end without selecting, so insert appends instead of
    // replacing.
    f.textEdit(27)->end(false);
    f.textEdit(27)->insert(emoji.repeated(15));
    f.comboBox(2)->lineEdit()->insert(emoji.repeated(40));
    form->Button1Click();

    const QStringList row = rawItemRow(*db, id);
    auto value = [&row](const char *column) { return row.at(FieldCatalogue::itemColumns().indexOf(column)); };
    QCOMPARE(value("Text7"), u'\'' + emoji.repeated(30) + u'\'');
    QCOMPARE(value("Manufacturer"), u'\'' + emoji.repeated(30) + u'\'');
    form->Button2Click();
}

// Saving with the required field 0 empty shows one Information box naming the field by its layout
// label ("Title"), with only an OK button. It jumps from page 2 back to page 0 and focuses the
// empty field. It writes nothing and keeps other typed text such as "Acme".
void TestAddEditForm::requiredField()
{
    const qint64 id = db->addItem(Dolls, {{"Name", "Anna"}});
    const QStringList before = rawItemRow(*db, id);
    FieldLayout[0].Label = QStringLiteral("Title");
    auto form = open(ItemFormMode::Edit);
    form->show();
    setFieldText(*form, 0, "");
    setFieldText(*form, 2, "Acme");
    form->PageControl1->setCurrentIndex(2);
    form->Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked()[0].kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked()[0].text, QStringLiteral("Title is a required field!"));
    QCOMPARE(MessageSeam::asked()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(form->focusWidget(), form->fields().control(0));
    QCOMPARE(rawItemRow(*db, id), before);
    QCOMPARE(fieldText(*form, 2), QStringLiteral("Acme"));
    form->Button2Click();
}

void TestAddEditForm::addSavesAndAutoClears_data()
{
    QTest::addColumn<bool>("autoClear");
    QTest::newRow("auto-clear off") << false;
    QTest::newRow("auto-clear on") << true;
}

// CheckBox1 starts mirroring SysConfigRec.AutoClear. In Add mode the items table is closed both
// before and after a save.
void TestAddEditForm::addSavesAndAutoClears()
{
    QFETCH(bool, autoClear);
    SysConfigRec.AutoClear = autoClear;
    auto form = open(ItemFormMode::Add);
    form->show();
    QCOMPARE(form->CheckBox1->isChecked(), autoClear);
    QVERIFY(!db->dm().CollectionsTable->isOpen());
    setFieldText(*form, 0, "Dora");
    // Three whole units is 30000 once scaled by 10000, which the query below matches as
    // PurchasePrice.
    form->fields().moneyEdit(4)->setValue(Money::fromWhole(3));
    form->RichEdit1->setPlainText("notes");
    // Picks slot 3 and loads yellow.gif into it through the file-dialog seam, so Image3 is saved
    // with that path.
    form->PictureButtonsClick(3);
    FileDialogSeam::setNextFileName(picture("yellow.gif"));
    form->Button5Click();
    // Moving to page 1 first shows that auto-clear returns the form to page 0.
    form->PageControl1->setCurrentIndex(1);
    form->Button1Click();
    QVERIFY(!db->dm().CollectionsTable->isOpen());
    QCOMPARE(itemRowCount(*db), 1);
    // With auto-clear the form empties every field, notes and picture, selects slot 1 again and
    // focuses the name. Without it the values stay, so a second save adds an identical second row.
    if (autoClear) {
        QCOMPARE(fieldText(*form, 0), QString());
        QCOMPARE(form->fields().moneyEdit(4)->value(), Money());
        QVERIFY(form->RichEdit1->toPlainText().isEmpty());
        QCOMPARE(form->picturePath(3), QString());
        QCOMPARE(form->currentPictureSlot(), 1);
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QCOMPARE(form->focusWidget(), form->fields().control(0));
    } else {
        QCOMPARE(fieldText(*form, 0), QStringLiteral("Dora"));
        form->Button1Click();
        QCOMPARE(itemRowCount(*db), 2);
        QSqlQuery q(db->dm().database());
        q.exec("SELECT count(*) FROM Collection WHERE Name = 'Dora' AND PurchasePrice = 30000 AND Notes = 'notes' "
               "AND Collection = 'Dolls' AND Image3 LIKE '%yellow.gif'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
    // Unchecking the box on the form does not change the option.
    form->CheckBox1->setChecked(!autoClear);
    QCOMPARE(SysConfigRec.AutoClear, autoClear);
    form->Button2Click();
}

void TestAddEditForm::failedSaveKeepsTyping_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("add") << ItemFormMode::Add << "BEFORE INSERT ON Collection";
    QTest::newRow("add, refused once written") << ItemFormMode::Add << "AFTER INSERT ON Collection";
    QTest::newRow("edit") << ItemFormMode::Edit << "BEFORE UPDATE ON Collection";
    QTest::newRow("edit, refused once written") << ItemFormMode::Edit << "AFTER UPDATE ON Collection";
    QTest::newRow("edit, refused on the notes") << ItemFormMode::Edit << "BEFORE UPDATE OF Notes ON Collection";
}

// A trigger makes the database refuse the save either before or after the row is written. The
// snapshot is taken after the trigger exists, so the comparison below checks only that the failed
// save changed nothing. The Notes row uses UPDATE OF Notes, which fires because the typed notes
// put Notes in the update.
void TestAddEditForm::failedSaveKeepsTyping()
{
    QFETCH(ItemFormMode, mode);
    QFETCH(QString, trigger);
    const qint64 id = db->addItem(Dolls, {{"Name", "Anna"}});
    const QStringList before = rawItemRow(*db, id);
    QSqlQuery refuse(db->dm().database());
    QVERIFY(refuse.exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const QStringList stored = DatabaseSnapshot::of(db->dm().database());
    auto form = open(mode);
    form->show();
    // Waiting for exposure lets the real mouse click reach Button1.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    setFieldText(*form, 0, "Typed name");
    setFieldText(*form, 1, "Typed series");
    form->RichEdit1->setPlainText("typed notes");
    // A real click: the refusal is caught at the window's edge and shown with the database's reason.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // One Error box carries the database's reason. The form stays open with the typed text, and no
    // row or other stored data changes. No override cursor is left set.
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().at(0).kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().at(0).text.contains(QStringLiteral("disk is full")),
             qPrintable(MessageSeam::asked().at(0).text));
    QVERIFY(form->isVisible());
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Typed name"));
    QCOMPARE(fieldText(*form, 1), QStringLiteral("Typed series"));
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("typed notes"));
    QCOMPARE(itemRowCount(*db), 1);
    QCOMPARE(rawItemRow(*db, id), before);
    QCOMPARE(DatabaseSnapshot::of(db->dm().database()), stored);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    Table &t = *db->dm().CollectionsTable;
    // After the refusal, Add leaves the table inactive and the edit modes leave it browsing, not
    // stuck in an insert or edit.
    QCOMPARE(t.state(), mode == ItemFormMode::Add ? Table::State::Inactive : Table::State::Browse);

    // The program goes on: once the database takes writes again, the same click stores the item.
    QSqlQuery allow(db->dm().database());
    QVERIFY(allow.exec(QStringLiteral("DROP TRIGGER refuse")));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // The successful retry asks nothing more; Add now has 2 rows, Edit still 1, and exactly one
    // row carries the typed name.
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(itemRowCount(*db), mode == ItemFormMode::Add ? 2 : 1);
    QSqlQuery saved(db->dm().database());
    QVERIFY(saved.exec(QStringLiteral("SELECT count(*) FROM Collection WHERE Name = 'Typed name'")) && saved.next());
    QCOMPARE(saved.value(0).toInt(), 1);
    QCOMPARE(db->dm().CollectionsTable->isOpen(), mode != ItemFormMode::Add);
    form->Button2Click();
}

// Editing an empty collection shows 0 items, blank fields, $0.00 money, no measure choice and a
// disabled navigator. Saving inserts a Dolls row that then becomes the current record.
void TestAddEditForm::editOnEmptyCollectionAdds()
{
    auto form = open(ItemFormMode::Edit);
    QCOMPARE(form->windowTitle(), QStringLiteral("Edit Dolls Collection (0 Items)"));
    QCOMPARE(fieldText(*form, 0), QString());
    QCOMPARE(form->fields().moneyEdit(3)->text(), QStringLiteral("$0.00"));
    QCOMPARE(form->fields().comboBox(16)->currentIndex(), -1);
    for (const auto b : {RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next, RecordNavigator::Last})
        QVERIFY(!form->DBNavigator1->button(b)->isEnabled());
    setFieldText(*form, 0, "First");
    form->Button1Click();
    QCOMPARE(itemRowCount(*db), 1);
    QCOMPARE(db->dm().CollectionsTable->fieldText("Collection"), Dolls);
    QCOMPARE(db->dm().CollectionsTable->fieldText("Name"), QStringLiteral("First"));
    form->Button2Click();
}

// With no item, the confirmation has an empty name ("delete ?"). Answering Yes gives an Error box
// starting with the empty name and two line breaks and naming "no current row", with only Abort.
// Nothing goes to the status bar.
void TestAddEditForm::deleteOnEmptyCollection()
{
    auto form = open(ItemFormMode::Edit);
    MessageSeam::answerWith({QMessageBox::Yes});
    form->Button3Click();
    const QList<MessageSeam::Asked> asked = MessageSeam::asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, MessageKind::Confirmation);
    QCOMPARE(asked[0].text, QStringLiteral("Are you sure you want to delete ?"));
    QCOMPARE(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(asked[1].kind, MessageKind::Error);
    QVERIFY2(asked[1].text.startsWith(QStringLiteral("Could not delete \n\n")), qPrintable(asked[1].text));
    QVERIFY2(asked[1].text.contains(QStringLiteral("no current row")), qPrintable(asked[1].text)); // why
    QCOMPARE(asked[1].buttons, QMessageBox::StandardButtons(QMessageBox::Abort));
    QVERIFY(status->shown.isEmpty());
    form->Button2Click();
}

// The temporary trigger refuses any delete; the error box starts with the item's name and carries
// the trigger's message, and the row stays.
void TestAddEditForm::refusedDeleteSaysWhy()
{
    db->addItem(Dolls, {{"Name", "Anna"}});
    QSqlQuery q(db->dm().database());
    QVERIFY(q.exec(QStringLiteral("CREATE TEMP TRIGGER Keep BEFORE DELETE ON Collection "
                                  "BEGIN SELECT RAISE(ABORT, 'kept by the test'); END")));
    auto form = open(ItemFormMode::Edit);
    MessageSeam::answerWith({QMessageBox::Yes});
    form->Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 2);
    QCOMPARE(MessageSeam::asked()[1].kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked()[1].text.startsWith(QStringLiteral("Could not delete Anna\n\n")),
             qPrintable(MessageSeam::asked()[1].text));
    QVERIFY2(MessageSeam::asked()[1].text.contains(QStringLiteral("kept by the test")),
             qPrintable(MessageSeam::asked()[1].text));
    QCOMPARE(itemRowCount(*db), 1);
    form->Button2Click();
}

void TestAddEditForm::deleteShowsNextItem_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << QMessageBox::Yes << true;
    QTest::newRow("no") << QMessageBox::No << false;
    QTest::newRow("box closed") << QMessageBox::NoButton << false;
}

// Items are added as Cleo, Anna, Bea but shown sorted, so Anna is first. The confirmation names
// the stored "Anna", not the typed text. Yes deletes her, reports it in the status bar, shows the
// next item Bea and recounts the caption. No, or closing the box (NoButton), deletes nothing and
// keeps the unsaved typing.
void TestAddEditForm::deleteShowsNextItem()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, deleted);
    db->addItem(Dolls, {{"Name", "Cleo"}});
    db->addItem(Dolls, {{"Name", "Anna"}});
    db->addItem(Dolls, {{"Name", "Bea"}});
    auto form = open(ItemFormMode::Edit);
    setFieldText(*form, 0, "typed, not saved");
    MessageSeam::answerWith({answer});
    form->Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked()[0].text, QStringLiteral("Are you sure you want to delete Anna?"));
    QCOMPARE(itemRowCount(*db), deleted ? 2 : 3);
    if (deleted) {
        QCOMPARE(status->shown, QStringList{"Deleted Anna from Dolls"});
        QCOMPARE(fieldText(*form, 0), QStringLiteral("Bea"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Edit Dolls Collection (2 Items)"));
        form->DBNavigator1Click(RecordNavigator::Last);
        // Deleting the last item, Cleo, falls back to the one before it; the caption still says
        // "Items" for a count of 1.
        form->Button3Click();
        QCOMPARE(fieldText(*form, 0), QStringLiteral("Bea")); // the one before the deleted last
        QCOMPARE(form->windowTitle(), QStringLiteral("Edit Dolls Collection (1 Items)"));
    } else {
        QCOMPARE(fieldText(*form, 0), QStringLiteral("typed, not saved"));
        QVERIFY(status->shown.isEmpty());
    }
    form->Button2Click();
}

// "anna" is shown before "Bea" and "Cleo", so items are sorted ignoring case; in plain code-unit
// order lowercase 'a' would come after 'B' and 'C'.
void TestAddEditForm::navigator()
{
    db->addItem(Dolls, {{"Name", "Cleo"}});
    db->addItem(Dolls, {{"Name", "anna"}});
    db->addItem(Dolls, {{"Name", "Bea"}});
    db->addItem("Trains", {{"Name", "Atlas"}});
    auto form = open(ItemFormMode::Edit);
    form->show();
    RecordNavigator *nav = form->DBNavigator1;
    // Builds a four-digit string for First, Prior, Next, Last: "0011" at the first item, "1111" in
    // the middle, "1100" at the last.
    auto enabled = [nav] {
        QString s;
        for (const auto b :
             {RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next, RecordNavigator::Last})
            s += nav->button(b)->isEnabled() ? u'1' : u'0';
        return s;
    };
    QCOMPARE(fieldText(*form, 0), QStringLiteral("anna"));
    QCOMPARE(enabled(), QStringLiteral("0011"));
    form->DBNavigator1Click(RecordNavigator::Next);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Bea"));
    QCOMPARE(enabled(), QStringLiteral("1111"));
    form->DBNavigator1Click(RecordNavigator::Last);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Cleo"));
    QCOMPARE(enabled(), QStringLiteral("1100"));
    // Stepping away discards the unsaved Manufacturer text; going back to Bea shows it empty.
    setFieldText(*form, 2, "unsaved");
    form->DBNavigator1Click(RecordNavigator::Prior);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Bea"));
    QCOMPARE(fieldText(*form, 2), QString());
    form->DBNavigator1Click(RecordNavigator::First);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("anna"));
    form->DBNavigator1Click(RecordNavigator::Next);
    // A real click on the Next button steps the same way as the handler call before it, from Bea
    // to Cleo.
    QTest::mouseClick(nav->button(RecordNavigator::Next), Qt::LeftButton);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Cleo"));

    // A save after stepping writes over the item on show.
    setFieldText(*form, 2, "Maker");
    form->Button1Click();
    QSqlQuery q(db->dm().database());
    q.exec("SELECT Name FROM Collection WHERE Manufacturer = 'Maker'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Cleo"));
    form->Button2Click();
}

// Only EditOne leaves the table as the caller opened it, open and filtered. The other modes close
// it and drop the filter.
void TestAddEditForm::closeClearsStatusAndTable_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::addColumn<bool>("tableStaysOpen");
    QTest::newRow("add") << ItemFormMode::Add << false;
    QTest::newRow("edit") << ItemFormMode::Edit << false;
    QTest::newRow("notes search") << ItemFormMode::NotesSearch << false;
    QTest::newRow("one item") << ItemFormMode::EditOne << true;
}

// Closing rejects the dialog, clears the status text set just before, and clears the table's index
// name in every mode. It also closes the find dialog.
void TestAddEditForm::closeClearsStatusAndTable()
{
    QFETCH(ItemFormMode, mode);
    QFETCH(bool, tableStaysOpen);
    db->addItem(Dolls, {{"Name", "Anna"}});
    Table &t = *db->dm().CollectionsTable;
    if (mode == ItemFormMode::EditOne) {
        t.setFilter("Collection = 'Dolls'");
        t.setFiltered(true);
        t.open();
    }
    auto form = open(mode);
    form->FormActivate();
    ShowStatus("something");
    form->Button2Click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(status->current, QString());
    QVERIFY(status->clears > 0);
    QCOMPARE(t.isOpen(), tableStaysOpen);
    QCOMPARE(t.filtered(), tableStaysOpen);
    QVERIFY(t.indexName().isEmpty());
    QVERIFY(!form->FindDialog1->isVisible());
    t.reset();
}

// Lists rows are (collection, field number, value). Field 1 gets three Dolls values in mixed case,
// and Trains adds a value that must not appear.
void TestAddEditForm::listsFilledOnceSorted()
{
    Table &lists = *db->dm().ListsTable;
    lists.open();
    for (const auto &[collection, field, value] :
         std::initializer_list<std::tuple<const char *, int, const char *>>{{"Dolls", 1, "zebra"},
                                                                            {"Dolls", 1, "Apple"},
                                                                            {"Dolls", 1, "mango"},
                                                                            {"Dolls", 2, "OnlyMaker"},
                                                                            {"Trains", 1, "Steam"},
                                                                            {"Dolls", 16, "Yards"},
                                                                            {"Dolls", 32, "Last"}})
        lists.insertRecord({collection, field, value});
    lists.reset();
    db->addItem(Dolls, {{"Name", "Anna"}, {"Series", "Typed"}});
    auto form = open(ItemFormMode::Edit);
    const ItemFields &f = form->fields();
    // Field 1's values come out ignoring case, Apple, mango, zebra; the Trains value "Steam" is
    // left out.
    QCOMPARE(f.listValues(1), (QStringList{"Apple", "mango", "zebra"}));
    QCOMPARE(f.listValues(2), QStringList{"OnlyMaker"});
    QCOMPARE(f.listValues(32), QStringList{"Last"});
    // Field 16's drop-down is not editable and holds 4 entries.
    QCOMPARE(f.comboBox(16)->count(), 4);
    // A stored value not in the list still shows as typed text, and a list with one value does not
    // preselect it.
    QCOMPARE(fieldText(*form, 1), QStringLiteral("Typed"));
    QCOMPARE(fieldText(*form, 2), QString());
    QCOMPARE(f.comboBox(1)->maxVisibleItems(), 7);
    QVERIFY(f.comboBox(1)->isEditable());
    QVERIFY(!f.comboBox(16)->isEditable());
    // The Lists table is closed and unfiltered again once the form has read it.
    QVERIFY(!lists.isOpen());
    QVERIFY(!lists.filtered());
    form->Button2Click();
}

// Field 13's list holds Red and Blue. "red" matches ignoring case and is not offered, an empty
// field asks nothing, and " Red" counts as new because the leading blank is kept. Closing the box
// (NoButton) declines like No.
void TestAddEditForm::learning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("learned");
    QTest::newRow("yes") << "Tin" << QMessageBox::Yes << true << true;
    QTest::newRow("no") << "Tin" << QMessageBox::No << true << false;
    QTest::newRow("box closed") << "Tin" << QMessageBox::NoButton << true << false;
    QTest::newRow("empty") << "" << QMessageBox::Yes << false << false;
    QTest::newRow("known in other case") << "red" << QMessageBox::Yes << false << false;
    QTest::newRow("leading blank is new") << " Red" << QMessageBox::Yes << true << true;
}

// DropDownListExit runs the leave-the-field check directly. Whatever the answer, the typed text
// stays. A learned value joins the list, is reported as "Added …", and is stored as exactly one
// Lists row for Dolls field 13.
void TestAddEditForm::learning()
{
    QFETCH(QString, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, learned);
    Table &lists = *db->dm().ListsTable;
    lists.open();
    lists.insertRecord({Dolls, 13, "Red"});
    lists.insertRecord({Dolls, 13, "Blue"});
    lists.reset();
    auto form = open(ItemFormMode::Add);
    setFieldText(*form, 13, typed);
    MessageSeam::answerWith({answer});
    form->DropDownListExit(13);

    QCOMPARE(MessageSeam::asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(MessageSeam::asked()[0].kind, MessageKind::Information);
        QCOMPARE(MessageSeam::asked()[0].text, typed + QStringLiteral(" is not in this list.  Add it?"));
        QCOMPARE(MessageSeam::asked()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(fieldText(*form, 13), typed);
    QCOMPARE(form->fields().listValues(13).contains(typed), learned);
    QCOMPARE(status->shown, learned ? QStringList{"Added " + typed} : QStringList{});
    QSqlQuery q(db->dm().database());
    q.prepare("SELECT count(*) FROM Lists WHERE Collection = 'Dolls' AND DataFieldNumber = 13 AND \"Values\" = ?");
    q.addBindValue(typed);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), learned ? 1 : 0);
    QVERIFY(!lists.isOpen());

    // A value learned here is offered by the next form of this collection, under this field only.
    auto next = open(ItemFormMode::Add);
    QCOMPARE(next->fields().listValues(13).contains(typed), learned);
    QVERIFY(!next->fields().listValues(12).contains(typed) || typed.isEmpty());
}

// Learning a value the database refuses: the reason is shown, the form does not offer the value,
// and nothing stored changes.
void TestAddEditForm::refusedLearningKeepsTheList()
{
    QSqlQuery refuse(db->dm().database());
    // An AFTER INSERT trigger lets the Lists row be written and then aborts, so the snapshot below
    // shows it was rolled back.
    QVERIFY(refuse.exec("CREATE TRIGGER refuse AFTER INSERT ON Lists BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const QStringList stored = DatabaseSnapshot::of(db->dm().database());
    auto form = open(ItemFormMode::Add);
    setFieldText(*form, 13, "Tin");
    MessageSeam::answerWith({QMessageBox::Yes});
    // As the window's handlers run it: a refusal is caught at the window's edge and shown.
    QVERIFY(!RunGuarded([&form] { form->DropDownListExit(13); }));
    // The question is asked first and then the Error box with the database's reason. No status
    // text appears and the Lists table is left closed.
    QCOMPARE(MessageSeam::asked().size(), 2);
    QCOMPARE(MessageSeam::asked().at(1).kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().at(1).text.contains(QStringLiteral("disk is full")),
             qPrintable(MessageSeam::asked().at(1).text));
    QCOMPARE(fieldText(*form, 13), QStringLiteral("Tin"));
    QVERIFY(!form->fields().listValues(13).contains("Tin"));
    QCOMPARE(status->shown, QStringList{});
    QCOMPARE(DatabaseSnapshot::of(db->dm().database()), stored);
    QVERIFY(!db->dm().ListsTable->isOpen());
}

// Keys are sent to a shown, active window; platforms that cannot activate windows skip the test,
// since key events would not reach the field.
void TestAddEditForm::leavingListFieldWithTabAsks()
{
    auto form = open(ItemFormMode::Add);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        QSKIP("The window system does not activate windows.");
    QComboBox *series = form->fields().comboBox(1);
    series->setFocus();
    QTest::keyClicks(series, "Tin");
    MessageSeam::answerWith({QMessageBox::Yes});
    // Tab goes to whatever has focus, which is the combo's editor; leaving the field asks the same
    // question as DropDownListExit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked()[0].text, QStringLiteral("Tin is not in this list.  Add it?"));
    QVERIFY(form->fields().listValues(1).contains("Tin"));
    form->Button2Click();
}

// Clicking Close while a list field holds a new value still asks first and learns "Attic". The
// click then closes the form as rejected, with no item saved.
void TestAddEditForm::clickingCloseAsksFirst()
{
    auto form = open(ItemFormMode::Add);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        QSKIP("The window system does not activate windows.");
    QComboBox *location = form->fields().comboBox(12);
    location->setFocus();
    QTest::keyClicks(location, "Attic");
    MessageSeam::answerWith({QMessageBox::Yes});
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked()[0].text, QStringLiteral("Attic is not in this list.  Add it?"));
    QVERIFY(!form->isVisible()); // the click still closed the form
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(itemRowCount(*db), 0);
    auto next = open(ItemFormMode::Add);
    QVERIFY(next->fields().listValues(12).contains("Attic"));
}

// Slots 2 and 5 hold real pictures, one tall and one wide, slot 4 a missing file and slot 6 a file
// that is not a picture.
void TestAddEditForm::picturesBySlot()
{
    db->addItem(Dolls, {{"Name", "Anna"},
                        {"Image2", picture("tall-green.png")},
                        {"Image5", picture("wide-red.jpg")},
                        {"Image6", picture("garbage.png")},
                        {"Image4", "/no/such/picture.jpg"}});
    auto form = open(ItemFormMode::Edit);
    PicturePanel *panel = form->Panel1;
    // The 201×201 panel holds a 197×197 picture box, two pixels smaller on each side.
    QCOMPARE(panel->size(), QSize(201, 201));
    QCOMPARE(panel->pictureBox()->size(), QSize(197, 197));
    QVERIFY(!panel->hasPicture()); // slot 1 is empty: "None" shows

    form->PictureButtonsClick(2);
    QVERIFY(form->PictureButtons[1]->isChecked());
    QVERIFY(panel->hasPicture());
    const QImage tall = panel->shownImage();
    QCOMPARE(tall.size(), QSize(197, 197));
    const QColor background = panel->palette().color(QPalette::Window);
    // A tall picture is scaled to fit with its proportions kept, leaving background bands at the
    // sides. The box centre, (98, 98) in a 197 box, must carry the source's colour.
    QCOMPARE(tall.pixelColor(2, 98), background); // bands left and right
    QCOMPARE(tall.pixelColor(98, 98), LoadPictureBitmap(picture("tall-green.png")).image.pixelColor(5, 15));

    form->PictureButtonsClick(5);
    QCOMPARE(panel->shownImage().pixelColor(98, 2), background); // bands above and below

    form->PictureButtonsClick(4); // missing file: "Image Not Found"
    QVERIFY(panel->hasPicture());
    // An unreadable picture shows nothing but sets a tooltip and keeps the stored path.
    form->PictureButtonsClick(6); // not a picture: empty box, path kept
    QVERIFY(!panel->hasPicture());
    QVERIFY(!panel->toolTip().isEmpty());
    QCOMPARE(form->picturePath(6), picture("garbage.png"));

    form->PictureButtonsClick(1);
    QVERIFY(!panel->hasPicture());
    form->Button2Click();
}

// Loading needs a selected slot. An empty file name counts as cancelled and keeps the current
// path. A file that cannot be read is refused with one Error box, also keeping the path.
void TestAddEditForm::loadAndClearPictures()
{
    const QString longPath = awkwardItem("").value("Image2").toString();
    const qint64 id = db->addItem(
        Dolls,
        {{"Name", "Anna"}, {"Image2", longPath}, {"Image4", picture("gray.jpg")}, {"Image6", picture("blue.bmp")}});
    SysConfigRec.PicturesDirectory = QStringLiteral(CURIODEX_TEST_DATA "/pictures");
    {
        auto form = open(ItemFormMode::Edit);
        form->PictureButtonsClick(3);
        FileDialogSeam::setNextFileName(picture("yellow.gif"));
        form->Button5Click();
        QCOMPARE(FileDialogSeam::asked(), QStringList{"picture: Open"});
        QCOMPARE(form->picturePath(3), picture("yellow.gif"));
        QVERIFY(form->Panel1->hasPicture());
        FileDialogSeam::setNextFileName(QString()); // cancelled
        form->Button5Click();
        QCOMPARE(form->picturePath(3), picture("yellow.gif"));
        FileDialogSeam::setNextFileName(picture("garbage.jpg")); // refused with the reason
        form->Button5Click();
        QCOMPARE(form->picturePath(3), picture("yellow.gif"));
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked()[0].kind, MessageKind::Error);
        form->Button2Click(); // closed without saving
    }
    // Closing without saving leaves Image3 NULL even though a picture was loaded.
    QCOMPARE(rawItemRow(*db, id).at(FieldCatalogue::itemColumns().indexOf("Image3")), QStringLiteral("NULL"));

    auto form = open(ItemFormMode::Edit);
    form->PictureButtonsClick(4);
    QVERIFY(form->Panel1->hasPicture());
    // Button7 clears only the selected slot 4. Saving writes NULL there and keeps the long Image2
    // path and the Image6 path.
    form->Button7Click();
    QVERIFY(!form->Panel1->hasPicture());
    QCOMPARE(form->picturePath(4), QString());
    form->Button1Click();
    const QStringList row = rawItemRow(*db, id);
    const QStringList columns = FieldCatalogue::itemColumns();
    QCOMPARE(row.at(columns.indexOf("Image4")), QStringLiteral("NULL"));
    QCOMPARE(row.at(columns.indexOf("Image2")), QStringLiteral("'%1'").arg(longPath));
    QCOMPARE(row.at(columns.indexOf("Image6")), QStringLiteral("'%1'").arg(picture("blue.bmp")));
    form->Button2Click();
}

// An empty slot opens nothing and asks nothing. A real file is passed to the shell as a local-file
// URL. A missing file gives an Information box naming the path and then a reason.
void TestAddEditForm::viewPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("message");
    QTest::newRow("empty slot") << "" << false << false;
    QTest::newRow("picture") << picture("wide-red.jpg") << true << false;
    QTest::newRow("deleted file") << "/no/such/picture.jpg" << false << true;
}

void TestAddEditForm::viewPicture()
{
    QFETCH(QString, path);
    QFETCH(bool, opened);
    QFETCH(bool, message);
    db->addItem(Dolls, {{"Name", "Anna"}, {"Image1", path}});
    // From here the shell seam records each URL instead of opening it.
    ShellSeam::record();
    auto form = open(ItemFormMode::Edit);
    form->Button6Click();
    QCOMPARE(ShellSeam::opened(), opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    QCOMPARE(MessageSeam::asked().size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(MessageSeam::asked()[0].kind, MessageKind::Information);
        QVERIFY2(MessageSeam::asked()[0].text.startsWith("Cannot view image " + path + "\n\n"),
                 qPrintable(MessageSeam::asked()[0].text));
        // The text must run past the heading, so a reason follows the two line breaks.
        QVERIFY(MessageSeam::asked()[0].text.size() > QString("Cannot view image " + path + "\n\n").size());
    }
    form->Button2Click();
}

// RichEdit1 is the small notes box and RichEdit2 the notes page. Typing in one reaches the other
// only when the changed editor is left.
void TestAddEditForm::notesEditorsStayEqual()
{
    db->addItem(Dolls, {{"Name", "Anna"}, {"Notes", "stored"}});
    auto form = open(ItemFormMode::Edit);
    NotesEditor *box = form->RichEdit1;
    NotesEditor *page = form->RichEdit2;
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(" and typed");
    QCOMPARE(page->toPlainText(), QStringLiteral("stored"));
    form->RichEdit1Exit();
    QCOMPARE(page->toPlainText(), QStringLiteral("stored and typed"));

    // Leaving an editor that was not changed copies nothing.
    box->setPlainText("box only");
    box->markUnchanged();
    form->RichEdit1Exit();
    form->RichEdit2Exit();
    QCOMPARE(page->toPlainText(), QStringLiteral("stored and typed"));
    QCOMPARE(box->toPlainText(), QStringLiteral("box only"));

    // Edits on the page go back to the box on leaving the page, and the saved notes keep the tab.
    page->moveCursor(QTextCursor::End);
    page->insertPlainText("\twith a tab");
    form->RichEdit2Exit();
    QCOMPARE(box->toPlainText(), QStringLiteral("stored and typed\twith a tab"));
    form->Button1Click();
    QCOMPARE(db->dm().CollectionsTable->fieldText("Notes"), QStringLiteral("stored and typed\twith a tab"));
    QVERIFY(box->tabChangesFocus()); // Tab leaves the small box but types a tab on the page
    QVERIFY(!page->tabChangesFocus());
    form->Button2Click();
}

// Items sort as Alpha, Bravo, Delta and the form opens on Alpha. Each Find moves to the next item
// whose notes contain the text, ignoring case unless asked. The Trains item's "rose" is never
// reached.
void TestAddEditForm::notesSearch()
{
    db->addItem(Dolls, {{"Name", "Delta"}, {"Notes", "A Rose by the door"}});
    db->addItem(Dolls, {{"Name", "Alpha"}, {"Notes", "nothing here"}});
    db->addItem(Dolls, {{"Name", "Bravo"}, {"Notes", "line one\r\nrose and rose"}});
    db->addItem("Trains", {{"Name", "Atlas"}, {"Notes", "rose"}});
    auto form = open(ItemFormMode::NotesSearch, "rose");
    form->FormActivate();
    FindTextDialog *find = form->FindDialog1;
    QVERIFY(find->isVisible());
    auto findNext = [&form] { form->FindDialog1Find(); };

    // A hit discards the unsaved Manufacturer text and brings page 0 forward with the match
    // selected.
    form->PageControl1->setCurrentIndex(1);
    setFieldText(*form, 2, "unsaved");
    findNext();
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Bravo"));
    QCOMPARE(fieldText(*form, 2), QString());
    QVERIFY(form->searchHit());
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(form->RichEdit1->textCursor().selectedText(), QStringLiteral("rose"));
    // "line one" is 8 characters and CR LF becomes a single line break in the editor, so the match
    // starts at 9.
    QCOMPARE(form->RichEdit1->textCursor().selectionStart(), 9);

    // Bravo's second "rose" is skipped: the next Find moves to Delta and matches "Rose".
    findNext();
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Delta"));
    QCOMPARE(form->RichEdit1->textCursor().selectedText(), QStringLiteral("Rose"));
    QVERIFY(MessageSeam::asked().isEmpty());

    // Past the last item an Information box says "End Of Data Reached". The form stays on Delta
    // with no hit, and a further Find asks again instead of wrapping round.
    findNext();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked()[0].text, QStringLiteral("End Of Data Reached"));
    QCOMPARE(MessageSeam::asked()[0].kind, MessageKind::Information);
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Delta"));
    QVERIFY(!form->searchHit());
    findNext();
    QCOMPARE(MessageSeam::asked().size(), 2);

    form->DBNavigator1Click(RecordNavigator::First);
    find->setFindText("Rose");
    // With case matching on, Bravo's lowercase "rose" is skipped and Delta's "Rose" is found, with
    // no new message.
    find->setOptions({true, false}); // match case: Bravo's "rose" does not count
    findNext();
    QCOMPARE(fieldText(*form, 0), QStringLiteral("Delta"));
    QCOMPARE(MessageSeam::asked().size(), 2);
    form->Button2Click();
}

// QTEST_MAIN creates the application and runs every slot; the moc include compiles the meta-object
// code for this class, which is declared in this file.
QTEST_MAIN(TestAddEditForm)
#include "TestAddEditForm.moc"
