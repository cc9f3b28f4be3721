// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/FieldBox.h"
#include "collections/TFieldConfigForm.h"
#include "common/TestDatabase.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

// Tests for the field-configuration dialog. Each test builds the form for Plates on a fresh
// database and drives it through its public widgets, its mouse events and its button handlers. It
// then checks the boxes, the FieldSetup rows, the in-memory FieldLayout and the messages the form
// asked for.
class TestTFieldConfigForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fixed English (United States) locale keeps every formatted text the tests compare
    // independent of the machine running them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void opens();
    void boxes_data();
    void boxes();
    void showsTheLoadedLayout();
    void tabOrderFollowsTheLayout();
    void dragFollowsPointerAndCorrectsDrop_data();
    void dragFollowsPointerAndCorrectsDrop();
    void dragWithRealMouse();
    void onlyLeftButtonActs_data();
    void onlyLeftButtonActs();
    void showHide();
    void emptyLabelStopsSave_data();
    void emptyLabelStopsSave();
    void saveWritesRowsAndCloseReloads();
    void closeWithoutSaveKeepsTable();
    void failedSaveChangesNoRow();
    void firstActivationMovesDown();

private:
    void exec(const QString &sql);
    QString snapshot();
    static void send(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                     Qt::MouseButtons buttons);
    // A fresh database for each test, built in init and dropped in cleanup, so no test sees rows
    // another one changed.
    std::unique_ptr<TestDatabase> db;
};

// Every test starts with Plates and Coins set up, the Plates layout loaded and the message seam
// emptied, so MessageSeam::asked() holds only what that test caused.
void TestTFieldConfigForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Plates"));
    db->addCollection(QStringLiteral("Coins"));
    // The form is built from the loaded FieldLayout rather than straight from the table, so the
    // layout must be loaded before any form is created.
    db->dm().LoadFieldLayout(QStringLiteral("Plates"));
    MessageSeam::answerWith({});
}

// The seam is reset before the database goes, so recorded messages or queued answers cannot leak
// into the next test.
void TestTFieldConfigForm::cleanup()
{
    MessageSeam::reset();
    db.reset();
}

// Runs one SQL statement on the data module's own connection. A failure is reported with the
// statement text, but QVERIFY2 only returns from this helper, not from the calling test.
void TestTFieldConfigForm::exec(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Collects every FieldSetup row in ID order, with its first seven columns joined by '|' and one
// row per line. Comparing two snapshots shows whether anything was written to the table.
QString TestTFieldConfigForm::snapshot()
{
    QSqlQuery q(db->dm().database());
    q.exec("SELECT * FROM FieldSetup ORDER BY ID");
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 7; ++i)
            values.append(q.value(i).toString());
        rows.append(values.join(u'|'));
    }
    return rows.join(u'\n');
}

// Delivers a mouse event straight to the widget with sendEvent, with the local position derived
// from the global one. Because no window system is involved, the form need not be shown.
void TestTFieldConfigForm::send(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A freshly opened form has a fixed title, status tip, help context 5007 and notebook size, and
// two tabs. It starts in Edit Names mode with Snap Fields on.
void TestTFieldConfigForm::opens()
{
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Configure Plates fields"));
    QCOMPARE(form.statusTip(), QStringLiteral("Configure collection field names and positions"));
    QCOMPARE(helpContext(&form), 5007);
    QCOMPARE(form.OvcNotebook1->width(), 529);
    QCOMPARE(form.OvcNotebook1->tabText(0), QStringLiteral("Description"));
    QCOMPARE(form.OvcNotebook1->tabText(1), QStringLiteral("Custom Fields"));
    QCOMPARE(form.Page1->size(), QSize(526, 410));
    QCOMPARE(form.Page2->size(), QSize(526, 410));
    QVERIFY(form.RadioButton1->isChecked());
    QCOMPARE(form.mode(), TFieldConfigForm::Mode::EditNames);
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(form.CheckBox1->text(), QStringLiteral("Snap Fields"));
}

// Samples boxes by zero-based field number. Text, date and checkbox fields are 161 wide and money
// and number fields 121. The two measure boxes are 49 wide, read-only and have no caption. Only
// Name has a bold caption.
void TestTFieldConfigForm::boxes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("Name") << 0 << 161 << "Name (Text)" << true << false;
    QTest::newRow("Retail Price") << 3 << 121 << "Retail Price (Money)" << false << false;
    QTest::newRow("Insured Value") << 6 << 121 << "Insured Value (Money)" << false << false;
    QTest::newRow("Purchased From") << 7 << 161 << "Purchased From (Text)" << false << false;
    QTest::newRow("Date Valued") << 9 << 161 << "Date Valued (Text)" << false << false;
    QTest::newRow("DMeasure") << 16 << 49 << "" << false << true;
    QTest::newRow("WMeasure") << 18 << 49 << "" << false << true;
    QTest::newRow("Limited Edition") << 20 << 161 << "Limited Edition (Checkbox)" << false << false;
    QTest::newRow("Text1") << 21 << 161 << "Text1" << false << false;
    QTest::newRow("Number1") << 33 << 121 << "Number1" << false << false;
    QTest::newRow("Money3") << 39 << 121 << "Money3" << false << false;
    QTest::newRow("Date1") << 40 << 161 << "Date1" << false << false;
    QTest::newRow("CheckBox3") << 45 << 161 << "CheckBox3" << false << false;
}

// Box n is named OvcEdit(n+1) and carries tag n. Each caption sits above its box with the same
// left edge.
void TestTFieldConfigForm::boxes()
{
    QFETCH(int, number);
    QFETCH(int, width);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    QFETCH(bool, readOnly);
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    FieldBox *box = form.OvcEdit[size_t(number)];
    QCOMPARE(box->objectName(), QStringLiteral("OvcEdit%1").arg(number + 1));
    QCOMPARE(box->property("tag").toInt(), number);
    QCOMPARE(box->size(), QSize(width, 22));
    // Numbers 0 to 20 are on the first page and 21 onward on the second: Limited Edition (20) is
    // on Page1 and Text1 (21) is on Page2.
    QCOMPARE(box->parentWidget(), number < 21 ? form.Page1 : form.Page2);
    QCOMPARE(box->isReadOnly(), readOnly);
    QCOMPARE(box->caption() != nullptr, !caption.isEmpty());
    if (box->caption()) {
        QCOMPARE(box->caption()->text(), caption);
        QCOMPARE(box->caption()->font().bold(), bold);
        QCOMPARE(box->caption()->geometry().bottom() < box->y(), true); // above its box
        QCOMPARE(box->caption()->x(), box->x());
    }
}

void TestTFieldConfigForm::showsTheLoadedLayout()
{
    // Field 14 gets a new label, is hidden and is moved. Field 22 gets a 25-character label that
    // is longer than the edit limit.
    exec("UPDATE FieldSetup SET DataFieldLabel = 'Year Made', IsVisible = 0, LeftPosition = 200, TopPosition = 336 "
         "WHERE Collection = 'Plates' AND DataFieldNumber = 14");
    exec("UPDATE FieldSetup SET DataFieldLabel = 'A label of twenty-five ch' "
         "WHERE Collection = 'Plates' AND DataFieldNumber = 22");
    // Without this reload the form would still show the layout loaded in init, not the rows just
    // updated.
    db->dm().LoadFieldLayout(QStringLiteral("Plates"));
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    FieldBox *box = form.OvcEdit[14];
    QCOMPARE(box->text(), QStringLiteral("Year Made"));
    QCOMPARE(box->pos(), QPoint(200, 336));
    QVERIFY(box->hiddenMark());
    // A hidden field is shaded with the page's Mid colour, while a visible neighbour keeps the
    // normal Base colour.
    QCOMPARE(box->palette().color(QPalette::Base), form.Page1->palette().color(QPalette::Mid));
    QVERIFY(!form.OvcEdit[13]->hiddenMark());
    QCOMPARE(form.OvcEdit[13]->palette().color(QPalette::Base), form.Page1->palette().color(QPalette::Base));
    // The caption's y is 336 minus its height minus 1, which leaves a one-pixel gap above the box.
    QCOMPARE(box->caption()->pos(), QPoint(200, 336 - box->caption()->height() - 1));
    // A longer stored label is shown whole, so saving it unchanged does not cut it.
    QCOMPARE(form.OvcEdit[22]->text(), QStringLiteral("A label of twenty-five ch"));
    // New typing is limited to 20 characters per label, yet field 22's stored 25-character label
    // is loaded whole.
    QCOMPARE(form.OvcEdit[21]->maxLength(), 20);
}

void TestTFieldConfigForm::tabOrderFollowsTheLayout()
{
    // Field 5 moved above all others on page 1 comes first; Name and Series follow.
    exec("UPDATE FieldSetup SET TopPosition = 16, LeftPosition = 400 WHERE Collection = 'Plates' AND "
         "DataFieldNumber = 5");
    db->dm().LoadFieldLayout(QStringLiteral("Plates"));
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Follows the focus chain, skipping widgets such as captions that take no Tab focus, and
    // returns the widget Tab would land on next.
    auto nextByTab = [](QWidget *w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    QCOMPARE(nextByTab(form.OvcEdit[5]), form.OvcEdit[0]);
    QCOMPARE(nextByTab(form.OvcEdit[0]), form.OvcEdit[1]);
    // After field 4, Tab skips over field 5 because it now sits earlier in the chain.
    QCOMPARE(nextByTab(form.OvcEdit[4]), form.OvcEdit[6]);
    // The second page has its own sequence, starting with field 21 followed by 22.
    QCOMPARE(nextByTab(form.OvcEdit[21]), form.OvcEdit[22]);
    form.reject();
}

void TestTFieldConfigForm::dragFollowsPointerAndCorrectsDrop_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPoint>("expected");
    // Field 1 starts at (184, 24), 161 wide; field 3 at (16, 72), 121 wide.
    QTest::newRow("past the right edge") << 1 << QPoint(216, 0) << false << QPoint(364, 24);
    QTest::newRow("past the right edge, snapped") << 1 << QPoint(216, 0) << true << QPoint(368, 24);
    // Field 3 at y 72 plus 330 would run off the bottom of the page. The snapped drop lands at y
    // 392.
    QTest::newRow("past the bottom, snapped") << 3 << QPoint(0, 330) << true << QPoint(16, 392);
    QTest::newRow("above the page") << 3 << QPoint(0, -90) << true << QPoint(16, 16);
    // Field 3 pushed left to x -34 is stopped at 0. Its y of 75 is kept exactly because snapping
    // is off.
    QTest::newRow("left of the page") << 3 << QPoint(-50, 3) << false << QPoint(0, 75);
    // A drop at (53, 83) snaps to the nearest multiples of 8, which is (56, 80).
    QTest::newRow("snapped to the grid") << 3 << QPoint(37, 11) << true << QPoint(56, 80);
    QTest::newRow("exact without snapping") << 3 << QPoint(37, 11) << false << QPoint(53, 83);
}

// While the button is held, the box follows the pointer even off the page. Position correction,
// clamping and snapping happen only on release, and only in Arrange Fields mode.
void TestTFieldConfigForm::dragFollowsPointerAndCorrectsDrop()
{
    QFETCH(int, number);
    QFETCH(QPoint, offset);
    QFETCH(bool, snap);
    QFETCH(QPoint, expected);
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    // The second radio button selects Arrange Fields. The snap box decides whether the release
    // rounds the position.
    form.RadioButton2->setChecked(true);
    form.CheckBox1->setChecked(snap);
    FieldBox *box = form.OvcEdit[size_t(number)];
    const QPoint start = box->pos();
    // The grab point is 10,5 inside the box, so pointer offsets map one-to-one onto box offsets.
    const QPoint grab = box->mapToGlobal(QPoint(10, 5));
    send(box, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // While the button is held the box follows the pointer exactly, caption and all.
    send(box, QEvent::MouseMove, grab + QPoint(3, 2), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(box->pos(), start + QPoint(3, 2));
    send(box, QEvent::MouseMove, grab + offset, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(box->pos(), start + offset);
    if (box->caption())
        QCOMPARE(box->caption()->x(), box->x());
    send(box, QEvent::MouseButtonRelease, grab + offset, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(box->pos(), expected);
    // When the box has a caption, the caption ends two pixels above the new top, because
    // geometry().bottom() is y + height - 1.
    if (box->caption())
        QCOMPARE(box->caption()->geometry().bottom() + 2, expected.y());
    QCOMPARE(box->text(), FieldCatalogue::defaultLabel(number)); // moving leaves the label alone
    // A later move without the button pressed does nothing.
    send(box, QEvent::MouseMove, grab + offset + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    QCOMPARE(box->pos(), expected);
}

// Drives the same drag through QTest's mouse functions on a shown window, with Snap Fields left at
// its default of on.
void TestTFieldConfigForm::dragWithRealMouse()
{
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.RadioButton2->setChecked(true);
    FieldBox *box = form.OvcEdit[0];
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(box, QPoint(10 + 61, 10 + 101));
    QCOMPARE(box->pos(), QPoint(16 + 61, 24 + 101));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(10, 10));
    // (16 + 61, 24 + 101) = (77, 125) snaps to (80, 128) on release, even though the release is
    // given in the box's local coordinates.
    QCOMPARE(box->pos(), QPoint(80, 128));
    form.reject();
}

void TestTFieldConfigForm::onlyLeftButtonActs_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("Edit Names") << 0;
    QTest::newRow("Arrange Fields") << 1;
    QTest::newRow("Show/Hide Fields") << 2;
}

// In every mode, right- and middle-button press, drag and release leave field 7 at (16, 120),
// unhidden, with no message.
void TestTFieldConfigForm::onlyLeftButtonActs()
{
    QFETCH(int, mode);
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    QRadioButton *modes[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3};
    modes[mode]->setChecked(true);
    FieldBox *box = form.OvcEdit[7];
    const QPoint grab = box->mapToGlobal(QPoint(10, 5));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        send(box, QEvent::MouseButtonPress, grab, button, button);
        send(box, QEvent::MouseMove, grab + QPoint(50, 50), Qt::NoButton, button);
        send(box, QEvent::MouseButtonRelease, grab + QPoint(50, 50), button, Qt::NoButton);
    }
    QCOMPARE(box->pos(), QPoint(16, 120));
    QVERIFY(!box->hiddenMark());
    QVERIFY(MessageSeam::asked().isEmpty());
    // Only in Edit Names does a left-button drag also leave the box in place and unhidden.
    if (mode == 0) {
        // In Edit Names the left button does not move or hide either.
        send(box, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        send(box, QEvent::MouseMove, grab + QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
        send(box, QEvent::MouseButtonRelease, grab + QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(box->pos(), QPoint(16, 120));
        QVERIFY(!box->hiddenMark());
    }
}

// In Show/Hide mode each left press toggles a field's hidden mark and its shading. A required
// field refuses with an error instead.
void TestTFieldConfigForm::showHide()
{
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.RadioButton3->setChecked(true);
    // Field 16 is a read-only box on the first page and field 30 is on the second, so both kinds
    // toggle.
    for (int n : {16, 30}) {
        FieldBox *box = form.OvcEdit[size_t(n)];
        const QPoint at = box->mapToGlobal(QPoint(5, 5));
        send(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QVERIFY(box->hiddenMark());
        QCOMPARE(box->palette().color(QPalette::Base), form.Page1->palette().color(QPalette::Mid));
        // The second press of a double click counts as a press.
        send(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!box->hiddenMark());
        QCOMPARE(box->palette().color(QPalette::Base), form.Page1->palette().color(QPalette::Base));
    }
    QVERIFY(MessageSeam::asked().isEmpty());
    // Name is a required field. A press on it leaves it visible and asks exactly one error with
    // only an OK button.
    FieldBox *name = form.OvcEdit[0];
    send(name, QEvent::MouseButtonPress, name->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!name->hiddenMark());
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("You can not hide a required field"));
    QCOMPARE(MessageSeam::asked().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestTFieldConfigForm::emptyLabelStopsSave_data()
{
    // Each row lists the fields to empty and the one expected to receive focus. In the second row
    // field 16 is emptied too, yet focus goes to field 40.
    QTest::addColumn<QList<int>>("emptied");
    QTest::addColumn<int>("focused");
    QTest::newRow("first page") << QList<int>{12, 40} << 12;
    QTest::newRow("second page comes to the front") << QList<int>{40, 16} << 40;
}

// A save with an empty label is refused with an information message. The page holding the field
// comes forward and the field gets focus. Neither FieldSetup nor FieldLayout changes, not even for
// the valid edit to field 3.
void TestTFieldConfigForm::emptyLabelStopsSave()
{
    QFETCH(QList<int>, emptied);
    QFETCH(int, focused);
    const QString before = snapshot();
    const FieldLayoutTable layoutBefore = FieldLayout;
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Opening the page that does not hold the expected field means the page check afterwards
    // proves the form switched pages itself.
    form.OvcNotebook1->setCurrentIndex(focused < 21 ? 1 : 0);
    form.OvcEdit[3]->setText(QStringLiteral("Retail"));
    form.OvcEdit[5]->setText(QStringLiteral(" ")); // a blank is a label
    for (int n : emptied)
        form.OvcEdit[size_t(n)]->clear();
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("A Value is Required for this Field"));
    QCOMPARE(form.OvcNotebook1->currentWidget(), focused < 21 ? form.Page1 : form.Page2);
    QCOMPARE(QApplication::focusWidget(), form.OvcEdit[size_t(focused)]);
    QCOMPARE(snapshot(), before);
    // The new text "Retail" for field 3 is not copied into FieldLayout, so a refused save leaves
    // memory as it was.
    QCOMPARE(FieldLayout[3].Label, layoutBefore[3].Label);
    form.reject();
}

void TestTFieldConfigForm::saveWritesRowsAndCloseReloads()
{
    // Assumes the first 46 rows by ID are the Plates fields 0 to 45. What remains belongs to
    // Coins, which a Plates save must leave untouched.
    const QString coinsBefore = snapshot().split(u'\n').mid(46).join(u'\n');
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.OvcEdit[1]->setText(QStringLiteral("Pattern"));
    // moveTo places the box directly, without the clamping or snapping a drag release would apply.
    form.OvcEdit[5]->moveTo(QPoint(400, 8)); // above every other field of its page
    // Field 16 is read-only, and its saved label stays DMeasure whatever text is put into the box.
    form.OvcEdit[16]->setText(QStringLiteral("ignored"));
    form.RadioButton3->setChecked(true);
    FieldBox *box = form.OvcEdit[18];
    // In Show/Hide mode one press hides field 18, so its row is saved with IsVisible 0.
    send(box, QEvent::MouseButtonPress, box->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::LeftButton);
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());

    QSqlQuery q(db->dm().database());
    QVERIFY(q.exec("SELECT DataFieldNumber, DataFieldLabel, LeftPosition, TopPosition, IsVisible FROM FieldSetup "
                   "WHERE Collection = 'Plates' AND DataFieldNumber IN (1, 5, 16, 18) ORDER BY DataFieldNumber"));
    QStringList rows;
    while (q.next())
        rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString()));
    QCOMPARE(rows, (QStringList{"1 Pattern 184 24 1", "5 Current Value 400 8 1", "16 DMeasure 184 264 1",
                                "18 WMeasure 416 264 0"}));
    QCOMPARE(snapshot().split(u'\n').mid(46).join(u'\n'), coinsBefore);
    QCOMPARE(FieldLayout[1].Label, QStringLiteral("Pattern"));
    QCOMPARE(FieldLayout[18].IsVisible, false);
    // Save leaves FieldSetupTable closed and without a filter.
    QVERIFY(!db->dm().FieldSetupTable->isOpen());
    QVERIFY(!db->dm().FieldSetupTable->filtered());

    // Closing reloads the layout, so the moved field is now first in tab order.
    form.reject();
    // Tab order is recomputed from the reloaded positions: field 5 at top 8 is now first and Name
    // second.
    QCOMPARE(FieldLayout[5].TabOrder, 0);
    QCOMPARE(FieldLayout[0].TabOrder, 1);
}

// Cancel restores FieldLayout from the table even after ControlsToLayout copied a new label and
// position into it, and nothing is written to FieldSetup.
void TestTFieldConfigForm::closeWithoutSaveKeepsTable()
{
    const QString before = snapshot();
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    form.OvcEdit[0]->setText(QStringLiteral("Title"));
    form.OvcEdit[0]->moveTo(QPoint(300, 300));
    form.ControlsToLayout(); // even a layout changed in memory is put back on close
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Title"));
    form.Button2->click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(snapshot(), before);
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Name"));
    QCOMPARE(FieldLayout[0].LeftPosition, 16);
}

void TestTFieldConfigForm::failedSaveChangesNoRow()
{
    // The trigger aborts the update of field 40 only. Since every label below gets a "!", a save
    // that kept part of its work would change other rows.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON FieldSetup WHEN NEW.DataFieldNumber = 40 "
         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    const QString before = snapshot();
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    // Every label is changed, so every row would differ from the snapshot if any update stayed.
    for (FieldBox *box : form.OvcEdit)
        box->setText(box->text() + QStringLiteral("!"));
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    // The error text carries the database's own reason from the trigger.
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("disk is full")));
    QCOMPARE(snapshot(), before);
    QVERIFY(!db->dm().FieldSetupTable->isOpen());
    form.reject();
    // After closing, the in-memory label of field 1 is back to the stored "Series".
    QCOMPARE(FieldLayout[1].Label, QStringLiteral("Series"));
}

// The first activation moves the form 25 pixels down. A second activation does not move it again.
void TestTFieldConfigForm::firstActivationMovesDown()
{
    TFieldConfigForm form(nullptr, QStringLiteral("Plates"));
    const QPoint start = form.pos();
    form.FormActivate();
    QCOMPARE(form.pos(), start + QPoint(0, 25));
    form.FormActivate();
    QCOMPARE(form.pos(), start + QPoint(0, 25));
}

QTEST_MAIN(TestTFieldConfigForm)
#include "TestTFieldConfigForm.moc"
