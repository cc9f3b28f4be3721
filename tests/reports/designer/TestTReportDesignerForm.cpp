// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/DataDictionary.h"
#include "reports/designer/DesignerCanvas.h"
#include "reports/designer/ReportPropertyPanel.h"
#include "reports/engine/ReportPages.h"
#include "reports/custom/ReportStore.h"
#include "reports/designer/TReportDesignerForm.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

// The report designer window driven as a user drives it: mouse and keys on the design page, the
// dictionary's columns dropped onto it, the inspector, undo and redo, saving into the explorer's
// tables, the preview and the window's placement.
namespace {
// The zoom box's fitted entries, as zoomBox() expects them.
enum { FitPage = -1, FitWidth = -2 };
} // namespace

// Each private slot drives a real TReportDesignerForm through mouse, key and drop events. Before
// every slot, init() builds a fresh database, dictionary and store, and cleanup() tears them down,
// so no slot sees another slot's reports or saved settings.
class TestTReportDesignerForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before every slot, and puts QStandardPaths into test mode, so the designer's
    // settings file resolves to a test location instead of the user's own.
    void initTestCase();
    // Runs before each slot and gives it an empty settings file, a database holding one coin, a
    // dictionary and a report store.
    void init();
    // Runs after each slot and undoes init(): message answers, store, database and settings file.
    void cleanup();

    void placement();
    void placeMoveResizeAndNudge();
    void alignAndUndoToTheFirstBytes();
    void droppedColumnBringsItsLabel();
    void droppedColumnIsRead();
    void unreadColumnsAreTold();
    void pasteLandsInsideTheBand();
    void inspectorEditsSeveralAtOnce();
    void clickOnTheGreyLetsGo();
    void narrowFieldsShowTheirWholeName();
    void regionsHoldWhatIsPutIntoThem();
    void doubleClickEditsInPlace_data();
    void doubleClickEditsInPlace();
    void outlineShowsWhatThePageHides();
    void contextMenuActions_data();
    void contextMenuActions();
    void contextMenuOfABandAndByKey();
    void zoomBox_data();
    void zoomBox();
    void closedWhileEditing();
    void inspectorEdits();
    void inspectorFitsTheSmallestWindow();
    void inspectorShowsWholeNamesAtFirst();
    void saveAndOpenAgain();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void previewWithRealData();
    void previewGivesUpOnARunawayQuery();

private:
    // Builds and shows a designer over the given layout at 100 % zoom, wired to this fixture's
    // store, dictionary and database; the caller owns the window.
    std::unique_ptr<TReportDesignerForm> makeForm(const ReportLayout &layout);
    // A layout named "Mine" with a half-inch column header as band 0 and a one-inch detail band as
    // band 1.
    static ReportLayout detailOnly();
    // Converts a point given in inches inside band number band to pixels on the canvas, so every
    // click below is placed in report coordinates rather than screen pixels.
    static QPoint at(TReportDesignerForm &form, int band, qreal x, qreal y);
    // Three 1 by 0.25 inch labels "a", "b" and "c" that do not overlap, used by the context menu
    // slots.
    static ReportLayout threeLabels();

    // Replaced for each slot; the store below is built over this database's data module.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportStore> m_store;
    // Rebuilt for the Coins collection in init() and copied into each form's context by
    // makeForm().
    DataDictionary m_dictionary;
};

void TestTReportDesignerForm::initTestCase()
{
    // Test mode must be set before any settings file name is worked out, which is why it happens
    // here rather than per slot.
    QStandardPaths::setTestModeEnabled(true);
}

void TestTReportDesignerForm::init()
{
    // Removes any window placement saved by an earlier slot, so placement() sees a first opening.
    QFile::remove(TReportDesignerForm::settingsFileName());
    MessageSeam::answerWith({}); // a message nobody expects is answered, and fails the test below
    m_db = std::make_unique<TestDatabase>();
    // DataModule1Create reports a failure as a non-empty message, so an empty result means the
    // database is ready.
    QVERIFY(m_db->dm().DataModule1Create().isEmpty());
    // One collection with one coin, Penny at 0.01; the preview slots look for exactly these values
    // on the printed page.
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.01"}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    // The dictionary describes the Coins columns that the designer offers; on failure the error
    // text becomes the failure message.
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
    // The store is made over the same data module the slots save into and read back from.
    m_store = std::make_unique<ReportStore>(m_db->dm());
}

void TestTReportDesignerForm::cleanup()
{
    // Drops the queued answers and the record of asked messages, so the next slot starts with
    // none.
    MessageSeam::reset();
    // The store is released before the database because it was made over the database's data
    // module.
    m_store.reset();
    m_db.reset();
    // Removes the settings again, so the next slot or the next run starts without a saved
    // placement.
    QFile::remove(TReportDesignerForm::settingsFileName());
}

ReportLayout TestTReportDesignerForm::detailOnly()
{
    // Band indices used throughout the slots: 0 is the half-inch header and 1 is the one-inch
    // detail band, both in the band[] lists and in the band argument of at().
    ReportLayout layout;
    layout.name = QStringLiteral("Mine");
    ReportBand header;
    header.kind = ReportBand::Kind::ColumnHeader;
    header.height = 0.5;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 1;
    layout.definition.bands = {header, detail};
    return layout;
}

std::unique_ptr<TReportDesignerForm> TestTReportDesignerForm::makeForm(const ReportLayout &layout)
{
    // The context carries what the form needs beyond the layout: where to save, which columns
    // exist, and which database and collection the preview reads.
    TReportDesignerForm::Context context;
    context.store = m_store.get();
    context.dictionary = m_dictionary;
    context.databasePath = m_db->dm().databasePath();
    context.collectionName = QStringLiteral("Coins");
    auto form = std::make_unique<TReportDesignerForm>(layout, context);
    // At 100 % the canvas draws 96 pixels per inch (zoomBox checks pixelsPerInch as 0.96 times the
    // zoom), so 48 pixels moved by the mouse below are half an inch and 24 pixels a quarter.
    form->setZoom(100);
    form->show();
    // Activating the window lets key clicks reach its focused widgets, as they would for a user.
    QApplication::setActiveWindow(form.get());
    return form;
}

QPoint TestTReportDesignerForm::at(TReportDesignerForm &form, int band, qreal x, qreal y)
{
    return form.canvas()->toPixels(band, QPointF(x, y));
}

void TestTReportDesignerForm::placement()
{
    {
        // The block scope destroys this first form at its end, after close() has written the
        // placement that the second form reads back.
        auto form = makeForm(detailOnly());
        QCOMPARE(form->windowTitle(), QStringLiteral("Report Designer"));
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        // The first time: four fifths of the screen, centred.
        const QRect room = form->screen()->availableGeometry();
        // The first size is 0.8 of the available geometry, for example 1536 by 832 on an available
        // area of 1920 by 1040.
        QCOMPARE(form->size(), (QSizeF(room.size()) * 0.8).toSize());
        // The centres are compared within two pixels in all, to allow for rounding when halving
        // odd sizes.
        QVERIFY((form->geometry().center() - room.center()).manhattanLength() <= 2);
        form->resize(700, 500);
        form->move(150, 80);
        // Snapping is turned off so the test can show that this option is stored alongside the
        // geometry.
        form->action(QStringLiteral("snap"))->setChecked(false);
        form->close();
    }
    QVERIFY(QFile::exists(TReportDesignerForm::settingsFileName()));
    // Only the ending of the settings file's path is checked, not what the file contains.
    QVERIFY(TReportDesignerForm::settingsFileName().endsWith(QStringLiteral("Vendrolith/Curiodex.ini")));
    auto again = makeForm(detailOnly());
    QCOMPARE(again->size(), QSize(700, 500));
    QCOMPARE(again->pos(), QPoint(150, 80));
    // The reopened window takes its size, position and snap option from the file that the first
    // window wrote on closing.
    QVERIFY(!again->editor().snapToGrid());
}

void TestTReportDesignerForm::placeMoveResizeAndNudge()
{
    auto form = makeForm(detailOnly());
    DesignerCanvas *canvas = form->canvas();
    LayoutEditor &editor = form->editor();

    // A label from the palette, placed by a click on the detail band: its corner on the grid.
    form->action(QStringLiteral("place Label"))->trigger();
    // A click at (1.02, 0.26) inches snaps the label's corner to (1, 0.25); after placing one
    // element the palette goes back to the pointer tool.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 1.02, 0.26));
    QCOMPARE(editor.definition().bands[1].elements.size(), 1);
    const ReportElement placed = editor.definition().bands[1].elements[0];
    QCOMPARE(placed.kind, ReportElement::Kind::Text);
    QCOMPARE(placed.box.topLeft(), QPointF(1, 0.25));
    QVERIFY(form->action(QStringLiteral("pointer"))->isChecked());

    // Dragged by the mouse half an inch right and a little down: snapped to the grid.
    const QPoint grab = at(*form, 1, 1.2, 0.3);
    // The release point is 48 pixels right, which is 0.5 inch, and 5 pixels down, about 0.05 inch,
    // which snaps back to 0.25; so the corner goes from (1, 0.25) to (1.5, 0.25). The move at 30
    // pixels only exercises a drag in progress.
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, grab + QPoint(30, 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(48, 5));
    QCOMPARE(editor.definition().bands[1].elements[0].box.topLeft(), QPointF(1.5, 0.25));

    // The right edge's handle, dragged: the width follows, snapped.
    const QRect r = canvas->elementRect({1, 0});
    // The handle is grabbed on the right edge at mid-height; 24 pixels is 0.25 inch, so the width
    // grows by exactly that much after snapping.
    const QPoint handle(r.right(), r.center().y());
    QTest::mousePress(canvas, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, handle + QPoint(24, 0));
    QCOMPARE(editor.definition().bands[1].elements[0].box.width(), placed.box.width() + 0.25);

    // Arrow keys nudge exactly: a small step, and a larger one with Shift.
    canvas->setFocus();
    // Right moves the element 0.01 inch, so 1.5 becomes 1.51; Shift+Down moves it 0.1 inch, so
    // 0.25 becomes 0.35. Snapping does not apply to these steps, as the exact values checked below
    // show.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    const QPointF corner = editor.definition().bands[1].elements[0].box.topLeft();
    // The values are compared within 1e-9 because sums of inch fractions are not exact in floating
    // point.
    QVERIFY(qAbs(corner.x() - 1.51) < 1e-9);
    QVERIFY(qAbs(corner.y() - 0.35) < 1e-9);
}

void TestTReportDesignerForm::alignAndUndoToTheFirstBytes()
{
    ReportLayout layout = detailOnly();
    // Three 1 by 0.25 inch labels at left 0.5, 2 and 4, with tops at x/8, that is 0.0625, 0.25 and
    // 0.5.
    for (qreal x : {0.5, 2.0, 4.0}) {
        ReportElement e = ReportElement::fixed(QStringLiteral("x"), x, x / 8, false);
        e.box.setSize(QSizeF(1, 0.25));
        layout.definition.bands[1].elements.append(e);
    }
    auto form = makeForm(layout);
    // Serialised snapshots are taken after each edit, so that undo and redo can be compared byte
    // for byte.
    const QByteArray first = form->editor().layout().toBytes();
    DesignerCanvas *canvas = form->canvas();

    // Click, shift-click, align the tops; then a rubber band over all three, same width.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 0.6, 0.1));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, at(*form, 1, 2.1, 0.3));
    QCOMPARE(form->editor().selection().size(), 2);
    QVERIFY(form->action(QStringLiteral("alignTop"))->isEnabled());
    // Alignment follows the first element chosen, so the second label's top moves from 0.25 to
    // 0.0625.
    form->action(QStringLiteral("alignTop"))->trigger();
    QCOMPARE(form->editor().definition().bands[1].elements[1].box.top(), 0.0625);
    const QByteArray second = form->editor().layout().toBytes();

    // The drag starts on empty band and runs from (0.05, 0.9) to (5.9, 0.01), which encloses all
    // three labels; the third spans 4 to 5 across and 0.5 to 0.75 down.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at(*form, 1, 0.05, 0.9));
    QTest::mouseMove(canvas, at(*form, 1, 5.9, 0.01));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(*form, 1, 5.9, 0.01));
    QCOMPARE(form->editor().selection().size(), 3);
    // Delete removes all three labels as a single history step, as the undo below shows.
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(form->editor().definition().bands[1].elements.size(), 0);
    const QByteArray third = form->editor().layout().toBytes();

    // The first undo reverses the delete and the second the alignment; after that there is nothing
    // left to undo, so the undo action is disabled.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), second);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), first);
    QVERIFY(!form->action(QStringLiteral("undo"))->isEnabled());
    // The two redos replay the alignment and then the delete, ending byte for byte at the third
    // snapshot.
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), third);

    // Copy and paste through the clipboard into another designer.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    form->editor().select({1, 2});
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    auto other = makeForm(detailOnly());
    // The other designer's current band is set to the detail band, so the paste goes there; that
    // band is empty, so the label keeps its left edge of 4.0.
    other->canvas()->setCurrentBand(1);
    other->canvas()->setFocus();
    QTest::keyClick(other->canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(other->editor().definition().bands[1].elements.size(), 1);
    QCOMPARE(other->editor().definition().bands[1].elements[0].box.left(), 4.0);
}

void TestTReportDesignerForm::droppedColumnBringsItsLabel()
{
    auto form = makeForm(detailOnly());
    DesignerCanvas *canvas = form->canvas();
    QMimeData data;
    // The drag payload is just the column name, under the canvas's own MIME type.
    data.setData(DesignerCanvas::columnMimeType(), "RetailPrice");
    const QPoint where = at(*form, 1, 2.0, 0.25);
    // The enter event has to be accepted, or the window system would never deliver the drop.
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &drop);

    const ReportDefinition &d = form->editor().definition();
    QCOMPARE(d.bands[1].elements.size(), 1);
    // RetailPrice arrives in the detail band as a money field; a header label carrying the
    // dictionary's alias for the column is placed in band 0 at the same left edge.
    QCOMPARE(d.bands[1].elements[0].kind, ReportElement::Kind::MoneyField);
    QCOMPARE(d.bands[1].elements[0].column, QStringLiteral("RetailPrice"));
    QCOMPARE(d.bands[1].elements[0].box.left(), 2.0);
    QCOMPARE(d.bands[0].elements.size(), 1);
    QCOMPARE(d.bands[0].elements[0].text, m_dictionary.byColumn(QStringLiteral("RetailPrice"))->alias);
    QCOMPARE(d.bands[0].elements[0].box.left(), 2.0);
    // One step of history for both.
    form->editor().undo();
    QCOMPARE(form->editor().definition().bands[0].elements.size(), 0);
    QCOMPARE(form->editor().definition().bands[1].elements.size(), 0);

    // A column the dictionary does not offer is not taken.
    data.setData(DesignerCanvas::columnMimeType(), "ID");
    QDropEvent refused(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &refused);
    QCOMPARE(form->editor().definition().bands[1].elements.size(), 0);
    // The column tree offers the labels, never ID.
    QStringList offered;
    // The names are collected from the children of the column tree's first top-level item; only
    // their count is checked, along with the absence of ID.
    for (int i = 0; i < form->columnTree()->topLevelItem(0)->childCount(); ++i)
        offered.append(form->columnTree()->topLevelItem(0)->child(i)->text(0));
    QVERIFY(!offered.contains(QStringLiteral("ID")));
    QCOMPARE(offered.size(), 54);
}

void TestTReportDesignerForm::inspectorEdits()
{
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("x"), 1, 0));
    auto form = makeForm(layout);
    // The click lands inside the label, whose corner is at (1, 0).
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("Label"));
    auto *left = qobject_cast<QDoubleSpinBox *>(form->propertyPanel()->editorFor(QStringLiteral("Left")));
    QVERIFY(left);
    left->setFocus();
    left->selectAll();
    // The typed value replaces the selected text and is committed with Return.
    QTest::keyClicks(left, QStringLiteral("2.5"));
    QTest::keyClick(left, Qt::Key_Return);
    QCOMPARE(form->editor().definition().bands[1].elements[0].box.left(), 2.5);
    // A single committed edit in the inspector adds exactly one history step.
    QCOMPARE(form->editor().historySize(), 1);

    // A band's properties when the band itself is clicked.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 5.0, 0.8));
    QVERIFY(form->propertyPanel()->heading().startsWith(QStringLiteral("Band: Detail")));
}

void TestTReportDesignerForm::inspectorFitsTheSmallestWindow()
{
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("x"), 1, 0));
    auto form = makeForm(layout);
    // The window is shrunk to the smallest size it allows; processEvents lets the layouts settle
    // before anything is measured.
    form->resize(form->minimumSizeHint());
    QCoreApplication::processEvents();
    form->editor().select({1, 0});
    form->propertyPanel()->showFor(1);
    QCoreApplication::processEvents();
    auto *scroll = form->propertyPanel()->findChild<QScrollArea *>();
    QVERIFY(scroll);
    const int room = scroll->viewport()->width();
    QVERIFY(room > 0);
    // Every edit shows whole across the panel; the panel only scrolls down.
    for (const char *label : {"Left", "Text", "Font", "Font size", "Text colour", "Alignment", "Format", "Background",
                              "Border width"}) {
        QWidget *edit = form->propertyPanel()->editorFor(QLatin1String(label));
        QVERIFY2(edit, label);
        // Each editor's rectangle is mapped into the scroll area's viewport and must lie between 0
        // and the viewport's width, so no editor needs sideways scrolling.
        const QRect r(edit->mapTo(scroll->viewport(), QPoint(0, 0)), edit->size());
        QVERIFY2(r.left() >= 0 && r.right() < room, qPrintable(QStringLiteral("%1: %2 to %3 of %4")
                                                               .arg(QLatin1String(label))
                                                               .arg(r.left())
                                                               .arg(r.right())
                                                               .arg(room)));
    }
}

void TestTReportDesignerForm::inspectorShowsWholeNamesAtFirst()
{
    ReportLayout layout = detailOnly();
    // A name long enough to overflow the Name editor at the window's first size.
    layout.name = QStringLiteral("Catalogue Pages of the Whole Collection, Sorted by Series and Year");
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("x"), 1, 0));
    auto form = makeForm(layout); // at the size it first opens at
    QCoreApplication::processEvents();
    // The report's long name shows from its beginning.
    auto *name = qobject_cast<QLineEdit *>(form->propertyPanel()->editorFor(QStringLiteral("Name")));
    QVERIFY(name);
    // A cursor at position 0 means the line edit shows the beginning of the name rather than its
    // end.
    QCOMPARE(name->cursorPosition(), 0);
    // A label's font shows by its whole name.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    QCoreApplication::processEvents();
    auto *font = qobject_cast<QComboBox *>(form->propertyPanel()->editorFor(QStringLiteral("Font")));
    QVERIFY(font);
    QCOMPARE(font->lineEdit()->cursorPosition(), 0);
    // The pixels the font's name needs are measured with the edit's own font and must be fewer
    // than the edit's width.
    const int needed = font->lineEdit()->fontMetrics().horizontalAdvance(font->currentText());
    QVERIFY2(needed < font->lineEdit()->width(), qPrintable(QStringLiteral("%1 needs %2 of %3 pixels")
                                                                .arg(font->currentText())
                                                                .arg(needed)
                                                                .arg(font->lineEdit()->width())));
}

void TestTReportDesignerForm::saveAndOpenAgain()
{
    auto form = makeForm(detailOnly());
    form->editor().addElement(1, ReportElement::fixed(QStringLiteral("kept"), 1, 0.25));
    // On failure, the first message the form showed, if there was one, becomes the failure text.
    const bool saved = form->save();
    QVERIFY2(saved, qPrintable(MessageSeam::asked().isEmpty() ? QString() : MessageSeam::asked().first().text));
    // A first save gets a positive id from the store and clears the modified flag.
    QVERIFY(form->reportId() > 0);
    QVERIFY(!form->editor().isModified());

    ReportLayout loaded;
    QString error;
    QVERIFY2(m_store->load(form->reportId(), &loaded, &error), qPrintable(error));
    // The stored copy serialises to the same bytes as the layout in the editor.
    QCOMPARE(loaded.toBytes(), form->editor().layout().toBytes());
    // Saved again over the same report, not as a second one.
    form->editor().nudgeSelection(QPointF(0.1, 0));
    QVERIFY(form->save());
    QCOMPARE(m_store->reports(ReportStore::TopLevel, &error).size(), 1);
}

void TestTReportDesignerForm::unsavedChangesQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("stored");
    // Yes saves the report and then closes, No closes without storing anything, and Cancel keeps
    // the window open with nothing stored.
    QTest::newRow("yes saves and closes") << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("no closes") << int(QMessageBox::No) << true << 0;
    QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << false << 0;
}

void TestTReportDesignerForm::unsavedChangesQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(int, stored);
    auto form = makeForm(detailOnly());
    form->editor().addElement(1, ReportElement::fixed(QStringLiteral("new"), 1, 0.25));
    // The single queued answer is used for the unsaved-changes question that close() asks.
    MessageSeam::answerWith({QMessageBox::StandardButton(answer)});
    form->close();
    QCOMPARE(MessageSeam::asked().size(), 1);
    // The question names the report "Mine" in quotes.
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("\"Mine\"")));
    // The window is hidden exactly when the answer let it close.
    QCOMPARE(!form->isVisible(), closed);
    QString error;
    QCOMPARE(m_store->reports(ReportStore::TopLevel, &error).size(), stored);
    MessageSeam::reset();
}

void TestTReportDesignerForm::previewWithRealData()
{
    ReportLayout layout = detailOnly();
    // A data field showing the Name column at (0, 0).
    layout.definition.bands[1].elements.append(ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0));
    auto form = makeForm(layout);
    // The form renders its own preview image from the real data.
    form->refreshPreview();
    QVERIFY(!form->previewImage().isNull());

    TReportPreviewForm *shown = nullptr;
    // The hook receives the preview window that the action opens. It is cleared straight after the
    // trigger, because it is set through a static function and would otherwise reach later slots.
    TReportDesignerForm::setPreviewHook([&](TReportPreviewForm *preview) { shown = preview; });
    form->action(QStringLiteral("preview"))->trigger();
    TReportDesignerForm::setPreviewHook({});
    QVERIFY(shown);
    QVERIFY(shown->windowState() & Qt::WindowMaximized);
    // Besides web export, the preview opens maximised and at 100 %.
    QVERIFY(shown->webExportEnabled()); // HTML and XHTML as from the explorer
    QCOMPARE(shown->zoom(), 100);
    // The Penny item added in init() appears on the first page.
    QVERIFY(shown->pages().page(0)->find(QStringLiteral("Penny")));
    shown->close();
}

void TestTReportDesignerForm::previewGivesUpOnARunawayQuery()
{
    // A query that never ends and never gives a row.
    ReportLayout layout = detailOnly();
    // The recursive query counts upward without end, and WHERE n < 0 filters out every row, so no
    // row ever arrives.
    layout.query.setAdvancedSql(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                               "SELECT n AS Name FROM r WHERE n < 0"));
    auto form = makeForm(layout);
    // A 50 ms limit, which the message reports as "0.05 seconds".
    form->setPreviewLimit(std::chrono::milliseconds(50));
    form->refreshPreview();
    // When the query is stopped there is no image, only the message text.
    QVERIFY(form->previewImage().isNull());
    QCOMPARE(form->previewText(), QStringLiteral("The query was stopped after 0.05 seconds."));
}

namespace {
// Sends the same drag-enter and drop pair as droppedColumnBringsItsLabel, but does not check
// whether the enter event was accepted.
void dropColumn(TReportDesignerForm &form, const char *column, const QPoint &where)
{
    QMimeData data;
    data.setData(DesignerCanvas::columnMimeType(), column);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.canvas(), &enter);
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.canvas(), &drop);
}
} // namespace

void TestTReportDesignerForm::droppedColumnIsRead()
{
    ReportLayout layout = detailOnly();
    QString error;
    // The query starts out reading only Name; addColumn checks the column against the dictionary
    // and reports a failure through error.
    QVERIFY(layout.query.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    layout.definition.bands[1].elements.append(ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0));
    auto form = makeForm(layout);
    // RetailPrice is dropped at (3, 0.25) in the detail band.
    dropColumn(*form, "RetailPrice", at(*form, 1, 3.0, 0.25));
    // The data reads the dropped column, so the preview prints its value.
    QCOMPARE(form->editor().layout().query.columns(), (QStringList{"Name", "RetailPrice"}));
    form->refreshPreview();
    TReportPreviewForm *shown = nullptr;
    TReportDesignerForm::setPreviewHook([&](TReportPreviewForm *preview) { shown = preview; });
    form->action(QStringLiteral("preview"))->trigger();
    TReportDesignerForm::setPreviewHook({});
    QVERIFY(shown);
    // The RetailPrice of 0.01 from init() is printed as money, "$0.01".
    QVERIFY(shown->pages().page(0)->find(QStringLiteral("$0.01")));
    shown->close();
    // Placing and reading it are one step.
    form->editor().undo();
    QCOMPARE(form->editor().layout().query.columns(), QStringList{"Name"});
    form->editor().redo();

    // Deleting the last element that shows it asks whether the data should stop reading it.
    form->canvas()->setFocus();
    // The click at (3.05, 0.3) selects the dropped field, which the next check confirms by its
    // column.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 3.05, 0.3));
    QCOMPARE(form->editor().element(form->editor().selection().value(0))->column, QStringLiteral("RetailPrice"));
    // Yes answers the question about whether the data should stop reading the column.
    MessageSeam::answerWith({QMessageBox::Yes});
    QTest::keyClick(form->canvas(), Qt::Key_Delete);
    QCOMPARE(MessageSeam::asked().size(), 1);
    // The question names the column by its dictionary alias.
    QVERIFY(MessageSeam::asked().first().text.contains(m_dictionary.byColumn(QStringLiteral("RetailPrice"))->alias));
    QCOMPARE(form->editor().layout().query.columns(), QStringList{"Name"});
    // One undo restores both the element and the query column.
    form->editor().undo(); // in one step again
    QCOMPARE(form->editor().layout().query.columns(), (QStringList{"Name", "RetailPrice"}));
    MessageSeam::reset();
}

void TestTReportDesignerForm::unreadColumnsAreTold()
{
    // A layout that shows a column its data does not read: saving says so, running refuses.
    ReportLayout layout = detailOnly();
    QString error;
    QVERIFY(layout.query.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    // A money field showing RetailPrice, which the query does not read.
    layout.definition.bands[1].elements.append(
        ReportElement::value(ReportElement::Kind::MoneyField, QStringLiteral("RetailPrice"), 0, 0));
    auto form = makeForm(layout);
    // Saving still succeeds, but warns once, naming the alias in quotes; the preview then refuses
    // with an error, making two messages in all.
    QVERIFY(form->save());
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
    const QString retail = m_dictionary.byColumn(QStringLiteral("RetailPrice"))->alias;
    QVERIFY2(MessageSeam::asked().first().text.contains(u'"' + retail + u'"'), qPrintable(MessageSeam::asked().first().text));
    form->action(QStringLiteral("preview"))->trigger();
    QCOMPARE(MessageSeam::asked().size(), 2);
    QCOMPARE(MessageSeam::asked().last().kind, MessageKind::Error);
    QVERIFY(MessageSeam::asked().last().text.contains(u'"' + retail + u'"'));
}

void TestTReportDesignerForm::pasteLandsInsideTheBand()
{
    ReportLayout layout = detailOnly();
    // The detail band is made 2 inches tall, and the label sits at (1, 1.5) with a size of 1.5 by
    // 0.25, so its bottom edge is at 1.75.
    layout.definition.bands[1].height = 2;
    ReportElement tall = ReportElement::fixed(QStringLiteral("Low down"), 1, 1.5);
    tall.box.setSize(QSizeF(1.5, 0.25));
    layout.definition.bands[1].elements.append(tall);
    auto form = makeForm(layout);
    DesignerCanvas *canvas = form->canvas();
    // The click at (1.1, 1.6) selects the label, and Ctrl+C copies it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 1.1, 1.6));
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // Into the half-inch header band, clicked last: offset from where it was, wholly inside.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 0, 5.0, 0.1));
    QCOMPARE(canvas->currentBand(), 0);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    const QList<ReportElement> &pasted = form->editor().definition().bands[0].elements;
    QCOMPARE(pasted.size(), 1);
    QCOMPARE(pasted[0].text, QStringLiteral("Low down"));
    // The paste keeps the left edge at 1.0 but moves the label up, so it lies wholly inside the
    // half-inch header; the bottom is checked within 1e-9.
    QVERIFY2(pasted[0].box.top() >= 0 && pasted[0].box.bottom() <= 0.5 + 1e-9,
             qPrintable(QStringLiteral("%1 to %2").arg(pasted[0].box.top()).arg(pasted[0].box.bottom())));
    QCOMPARE(pasted[0].box.left(), 1.0);
    // Pasted again into its own band: beside the original, not over it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 5.0, 0.1));
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    const QList<ReportElement> &detail = form->editor().definition().bands[1].elements;
    QCOMPARE(detail.size(), 2);
    // The second copy gets a different corner from the original and still ends within the 2-inch
    // band.
    QVERIFY(detail[1].box.topLeft() != detail[0].box.topLeft());
    QVERIFY(detail[1].box.bottom() <= 2 + 1e-9);
}

void TestTReportDesignerForm::inspectorEditsSeveralAtOnce()
{
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("a"), 1, 0));
    // A label at 1 and a data field showing Name at 3, so only the field has a column.
    layout.definition.bands[1].elements.append(ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 3, 0));
    auto form = makeForm(layout);
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    QTest::mouseClick(form->canvas(), Qt::LeftButton, Qt::ShiftModifier, at(*form, 1, 3.05, 0.05));
    QCOMPARE(form->editor().selection().size(), 2);
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("2 elements selected"));
    // What both have is shown; what only one has is not.
    QVERIFY(!form->propertyPanel()->editorFor(QStringLiteral("Field")));
    auto *size = qobject_cast<QDoubleSpinBox *>(form->propertyPanel()->editorFor(QStringLiteral("Font size")));
    QVERIFY(size);
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("14"));
    QTest::keyClick(size, Qt::Key_Return);
    // The new size of 14 is applied to both elements, as a single history step.
    for (const ReportElement &e : form->editor().definition().bands[1].elements)
        QCOMPARE(e.style.pointSize, 14.0);
    QCOMPARE(form->editor().historySize(), 1);
    form->editor().undo();
    // One undo takes both elements back to 10.
    for (const ReportElement &e : form->editor().definition().bands[1].elements)
        QCOMPARE(e.style.pointSize, 10.0);
}

void TestTReportDesignerForm::clickOnTheGreyLetsGo()
{
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("a"), 1, 0));
    auto form = makeForm(layout);
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    QCOMPARE(form->editor().selection().size(), 1);
    // Beside the page, on the canvas.
    const QPoint beside = at(*form, 1, form->editor().definition().page.contentWidth() + 0.2, 0.05);
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, beside);
    QVERIFY(form->editor().selection().isEmpty());
    // With nothing selected, the inspector falls back to the report's own properties.
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("Report"));
    // Below the page, where the canvas ends.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    // The canvas's parent is the scroll area's viewport; a point 3 pixels above the viewport's
    // bottom lies outside the canvas, on the grey area below the page.
    QWidget *viewport = form->canvas()->parentWidget();
    const QPoint below(5, viewport->height() - 3);
    QVERIFY(!form->canvas()->geometry().contains(below));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    QVERIFY(form->editor().selection().isEmpty());
}

void TestTReportDesignerForm::narrowFieldsShowTheirWholeName()
{
    ReportLayout layout = detailOnly();
    // A money field only 0.4 by 0.2 inches at (4, 0), aligned right, too narrow to show the name
    // of its column.
    ReportElement narrow = ReportElement::value(ReportElement::Kind::MoneyField, QStringLiteral("PurchasePrice"), 4, 0);
    narrow.box.setSize(QSizeF(0.4, 0.2));
    narrow.alignment = Qt::AlignRight;
    layout.definition.bands[1].elements.append(narrow);
    auto form = makeForm(layout);
    const QString purchase = m_dictionary.byColumn(QStringLiteral("PurchasePrice"))->alias;
    // At 4.1 inches the tooltip names the column's alias; at 5.5 there is no element, so the
    // tooltip is empty.
    QVERIFY(form->canvas()->toolTipAt(at(*form, 1, 4.1, 0.1)).contains(purchase));
    QVERIFY(form->canvas()->toolTipAt(at(*form, 1, 5.5, 0.1)).isEmpty());
}

void TestTReportDesignerForm::regionsHoldWhatIsPutIntoThem()
{
    ReportLayout layout = detailOnly();
    // The detail band is made 2 inches tall, so the region and its child fit inside it.
    layout.definition.bands[1].height = 2;
    auto form = makeForm(layout);
    DesignerCanvas *canvas = form->canvas();
    LayoutEditor &editor = form->editor();
    // A region from the palette, then a label clicked into it.
    form->action(QStringLiteral("place Region"))->trigger();
    // The region is placed with its corner at (1, 0.5).
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 1.0, 0.5));
    QCOMPARE(editor.definition().bands[1].elements.size(), 1);
    ElementRef region{1, 0};
    QCOMPARE(editor.element(region)->kind, ReportElement::Kind::Region);
    {
        ReportElement sized = *editor.element(region);
        // Sized 3 by 1 inches, the region spans 1 to 4 across and 0.5 to 1.5 down; it is coloured
        // yellow so it can be checked on screen.
        sized.box.setSize(QSizeF(3, 1));
        sized.background = Qt::yellow;
        editor.replaceElement(region, sized);
    }
    // The history size is recorded before the label is placed, so the placing can be counted as
    // one step.
    const int steps = editor.historySize();
    form->action(QStringLiteral("place Label"))->trigger();
    // The label placed at (1.5, 0.75) falls inside the region and becomes its child. The band
    // still holds one element, and the child's corner is stored relative to the region's: (1.5 −
    // 1, 0.75 − 0.5) = (0.5, 0.25).
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 1.5, 0.75));
    QCOMPARE(editor.definition().bands[1].elements.size(), 1);
    const ReportElement *holder = editor.element(region);
    QCOMPARE(holder->children.size(), 1);
    QCOMPARE(holder->children[0].box.topLeft(), QPointF(0.5, 0.25)); // from the region's corner
    QCOMPARE(editor.historySize(), steps + 1);
    QCOMPARE(editor.selection(), QList<ElementRef>{region});

    // Drawn as the report draws it: the region's background, the child's text over it.
    {
        ReportElement coloured = *editor.element(region);
        coloured.children[0].background = Qt::red;
        editor.replaceElement(region, coloured);
    }
    // After a repaint the canvas is grabbed. The point (3.5, 1.3) is inside the region but away
    // from the child, so it must be yellow; the point (2.6, 0.88) is on the child, so it must be
    // red.
    canvas->update();
    const QImage drawn = canvas->grab().toImage();
    QCOMPARE(QColor(drawn.pixel(at(*form, 1, 3.5, 1.3))), QColor(Qt::yellow));
    QCOMPARE(QColor(drawn.pixel(at(*form, 1, 2.6, 0.88))), QColor(Qt::red));

    // Dragged, the region takes its child along.
    const QPoint grab = at(*form, 1, 3.5, 1.3);
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, grab + QPoint(48, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(48, 0));
    QCOMPARE(editor.element(region)->box.left(), 1.5);
    QCOMPARE(editor.element(region)->children[0].box.topLeft(), QPointF(0.5, 0.25));
}

void TestTReportDesignerForm::doubleClickEditsInPlace_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed"); // for a data text: the column whose label is typed, if there is one
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("expected"); // the text, expression or column afterwards
    QTest::addColumn<bool>("told");        // a message says the text was not taken
    // Escape keeps the old text, expression or column. The name "Nonesuch" is not a column, so the
    // edit is refused with a message and the column stays Name.
    QTest::newRow("label") << int(ReportElement::Kind::Text) << "Price list" << false << "Price list" << false;
    QTest::newRow("label, escaped") << int(ReportElement::Kind::Text) << "Price list" << true << "old" << false;
    QTest::newRow("calculated value") << int(ReportElement::Kind::Calculated) << "2 * 21" << false << "2 * 21" << false;
    QTest::newRow("calculated value, escaped")
        << int(ReportElement::Kind::Calculated) << "2 * 21" << true << "1 + 1" << false;
    QTest::newRow("data text by its label")
        << int(ReportElement::Kind::Field) << "RetailPrice" << false << "RetailPrice" << false;
    QTest::newRow("data text, escaped") << int(ReportElement::Kind::Field) << "RetailPrice" << true << "Name" << false;
    QTest::newRow("data text, no such field")
        << int(ReportElement::Kind::Field) << "Nonesuch" << false << "Name" << true;
    QTest::newRow("money text by its label")
        << int(ReportElement::Kind::MoneyField) << "PurchasePrice" << false << "PurchasePrice" << false;
}

void TestTReportDesignerForm::doubleClickEditsInPlace()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(QString, expected);
    QFETCH(bool, told);
    ReportLayout layout = detailOnly();
    // Every row shows Name at (1, 0.1) with the expression 1 + 1; only labels start with the text
    // "old", and the other kinds start with empty text.
    ReportElement e = ReportElement::value(ReportElement::Kind(kind), QStringLiteral("Name"), 1, 0.1);
    e.text = e.kind == ReportElement::Kind::Text ? QStringLiteral("old") : QString();
    e.expression = QStringLiteral("1 + 1");
    e.box.setSize(QSizeF(1.5, 0.25));
    layout.definition.bands[1].elements.append(e);
    auto form = makeForm(layout);
    // The double-click at (1.1, 0.2) falls inside the 1.5 by 0.25 box and opens the in-place
    // editor.
    QTest::mouseDClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.1, 0.2));
    QLineEdit *edit = form->inPlaceEditor();
    QVERIFY(edit);
    QVERIFY(edit->hasFocus());
    // It starts from what the element shows, all of it selected to be typed over.
    const bool field = kind != int(ReportElement::Kind::Text) && kind != int(ReportElement::Kind::Calculated);
    const QString shown = kind == int(ReportElement::Kind::Text) ? QStringLiteral("old")
                          : field                                ? m_dictionary.byColumn(QStringLiteral("Name"))->alias
                                                                 : QStringLiteral("1 + 1");
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->selectedText(), shown);
    // For fields, the typed column name is replaced by its dictionary alias; "Nonesuch" has no
    // entry, so it is typed as it stands.
    const DictionaryField *column = field ? m_dictionary.byColumn(typed) : nullptr;
    QTest::keyClicks(edit, column ? column->alias : typed);
    QTest::keyClick(edit, escape ? Qt::Key_Escape : Qt::Key_Return);
    QVERIFY(!form->inPlaceEditor());
    QVERIFY(form->isVisible()); // Escape went to the edit, not to the window
    const ReportElement &after = form->editor().definition().bands[1].elements[0];
    const QString actual = kind == int(ReportElement::Kind::Text)         ? after.text
                           : kind == int(ReportElement::Kind::Calculated) ? after.expression
                                                                          : after.column;
    QCOMPARE(actual, expected);
    // Kept: one step; dropped or refused: none.
    QCOMPARE(form->editor().historySize(), escape || told ? 0 : 1);
    QCOMPARE(MessageSeam::asked().size(), told ? 1 : 0);
    if (told)
        QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("\"Nonesuch\"")));
    // One step undoes the edit.
    if (form->editor().historySize() == 1) {
        form->editor().undo();
        QCOMPARE(form->editor().definition().bands[1].elements[0], e);
    }
}

void TestTReportDesignerForm::outlineShowsWhatThePageHides()
{
    ReportLayout layout = detailOnly();
    // The label "under" covers 1 to 1.5 across and 0.1 to 0.3 down. The shape "over", later in the
    // list, covers 0.5 to 2.5 across and 0 to 0.5 down and hides it completely. The label "low"
    // runs from 0.9 to 1.15, past the end of the one-inch band.
    ReportElement under = ReportElement::fixed(QStringLiteral("under"), 1, 0.1);
    under.box.setSize(QSizeF(0.5, 0.2));
    ReportElement over;
    over.kind = ReportElement::Kind::Shape;
    over.box = QRectF(0.5, 0, 2, 0.5);
    ReportElement low = ReportElement::fixed(QStringLiteral("low"), 1, 0.9);
    low.box.setSize(QSizeF(1, 0.25));
    layout.definition.bands[1].elements = {under, over, low};
    auto form = makeForm(layout);
    QTreeWidget *outline = form->outline();
    // The outline's grandparent is expected to be a tab widget; making the outline its current tab
    // shows the tree so that it can be clicked.
    auto *tabs = qobject_cast<QTabWidget *>(outline->parentWidget()->parentWidget());
    QVERIFY(tabs);
    tabs->setCurrentWidget(outline);
    // One top-level item per band; the detail band is the second.
    QCOMPARE(outline->topLevelItemCount(), 2);
    QTreeWidgetItem *detail = outline->topLevelItem(1);
    QCOMPARE(detail->childCount(), 3);
    QVERIFY2(detail->child(0)->text(0).endsWith(QStringLiteral("(hidden)")), qPrintable(detail->child(0)->text(0)));
    // The shape is neither hidden nor outside its band, so its entry carries no note in brackets.
    QVERIFY(!detail->child(1)->text(0).contains(u'('));
    QVERIFY(detail->child(2)->text(0).endsWith(QStringLiteral("(outside the band)")));
    // A click in the outline selects the hidden element on the page, for the inspector.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(detail->child(0)).center());
    QCOMPARE(form->editor().selection(), (QList<ElementRef>{ElementRef{1, 0}}));
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("Label"));
    // And a selection on the page shows in the outline.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 2.0, 0.3));
    QVERIFY(detail = outline->topLevelItem(1));
    QVERIFY(detail->child(1)->isSelected());
    QVERIFY(!detail->child(0)->isSelected());
}

// Three labels apart from each other in the detail band.
ReportLayout TestTReportDesignerForm::threeLabels()
{
    ReportLayout layout = detailOnly();
    // "a" covers 0.5 to 1.5 across and 0.125 to 0.375 down, "b" covers 2 to 3 and 0.375 to 0.625,
    // and "c" covers 4 to 5 and 0.625 to 0.875.
    const QList<std::tuple<QString, qreal, qreal>> places{{"a", 0.5, 0.125}, {"b", 2.0, 0.375}, {"c", 4.0, 0.625}};
    for (const auto &[text, left, top] : places) {
        ReportElement e = ReportElement::fixed(text, left, top);
        e.box.setSize(QSizeF(1, 0.25));
        layout.definition.bands[1].elements.append(e);
    }
    return layout;
}

namespace {

// The band's elements as "text left top".
QStringList described(const ReportBand &band)
{
    // The text is formatted with QString::arg, so a left edge of 2.0 prints as "2", matching the
    // expected strings in contextMenuActions_data.
    QStringList texts;
    for (const ReportElement &e : band.elements)
        texts.append(QStringLiteral("%1 %2 %3").arg(e.text).arg(e.box.left()).arg(e.box.top()));
    return texts;
}

// A right click as the window system delivers it: through the window, which makes the context menu
// event of the press, to whatever shows there. The page is scrolled to the point first.
QMenu *rightClick(TReportDesignerForm &form, const QPoint &pos)
{
    DesignerCanvas *canvas = form.canvas();
    // The canvas sits in a viewport inside a scroll area; ensureVisible scrolls the page until the
    // point lies in the view with a 2-pixel margin.
    if (auto *scroll = qobject_cast<QScrollArea *>(canvas->parentWidget()->parentWidget()))
        scroll->ensureVisible(pos.x(), pos.y(), 2, 2);
    const QPoint inWindow = canvas->mapTo(&form, pos);
    // If another widget covers the point in the window, a click there would never reach the
    // canvas; the helper warns and returns null, which the caller's check turns into a failure.
    if (form.childAt(inWindow) != canvas) {
        qWarning() << "The page is not under" << pos;
        return nullptr;
    }
    // Clicking through the window handle lets Qt make the context menu event from the press, as it
    // does with real input.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, inWindow);
    // The menu the form has just shown, or null if it showed none.
    return form.contextMenu();
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    // Mnemonic ampersands are removed before comparing, so "&Align" matches "Align".
    for (QAction *a : menu->actions())
        if (QString(a->text()).remove(u'&') == text)
            return a;
    return nullptr;
}

// Chooses the entry at the path: a sub-menu opened by its underlined letter, the entry clicked.
void choose(QMenu *menu, const QStringList &path)
{
    for (const QString &text : path) {
        // A QVERIFY here returns only from choose(), so callers check QTest::currentTestFailed()
        // afterwards.
        QAction *a = menuAction(menu, text);
        QVERIFY2(a, qPrintable(text));
        QVERIFY2(a->isEnabled(), qPrintable(text));
        if (QMenu *sub = a->menu()) {
            const QString caption = a->text();
            // The letter after the '&' is upper-cased to form the key code; a caption with no '&'
            // gives an index of −1, so its first letter is used instead.
            const QChar letter = caption.at(caption.indexOf(u'&') + 1).toUpper();
            // The key goes to the open menu, which then opens the sub-menu, and the next step of
            // the path is looked up in it.
            QTest::keyClick(menu, Qt::Key(letter.unicode()));
            QVERIFY(sub->isVisible());
            menu = sub;
        } else {
            // A leaf entry is clicked at the centre of its own geometry inside the menu.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        }
    }
}

// What the clipboard holds, pasted into an empty detail band.
QStringList clipboardTexts()
{
    // Returns an empty list when the clipboard is empty or holds something other than layout
    // elements.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(LayoutEditor::clipboardType()))
        return {};
    ReportLayout empty;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 1;
    empty.definition.bands.append(detail);
    // The probe is a separate LayoutEditor over a layout with one empty detail band, so reading
    // the clipboard never touches the form under test.
    LayoutEditor probe(empty);
    // Index 0 here is the probe's only band.
    probe.paste(0, data->data(LayoutEditor::clipboardType()));
    QStringList texts;
    for (const ReportElement &e : probe.definition().bands[0].elements)
        texts.append(e.text);
    return texts;
}

} // namespace

void TestTReportDesignerForm::contextMenuActions_data()
{
    QTest::addColumn<QString>("copied");       // the label copied with Ctrl+C first
    QTest::addColumn<QStringList>("selected"); // clicked, then shift-clicked
    QTest::addColumn<QPointF>("clicked");      // where the right click goes, inches in the detail band
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("after"); // the detail band's labels
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("clipboard");

    // These are the descriptions of the untouched labels, in threeLabels' order.
    const QString a = "a 0.5 0.125", b = "b 2 0.375", c = "c 4 0.625";
    // With nothing selected, the right click at (2.5, 0.5) lands on b, which the menu then acts
    // on: cut removes b in one step and leaves it on the clipboard; copy changes nothing and takes
    // no step; delete leaves the clipboard empty.
    QTest::newRow("cut") << "" << QStringList() << QPointF(2.5, 0.5) << QStringList{"Cut"} << QStringList{a, c} << 1
                         << QStringList{"b"};
    QTest::newRow("copy") << "" << QStringList() << QPointF(2.5, 0.5) << QStringList{"Copy"} << QStringList{a, b, c}
                          << 0 << QStringList{"b"};
    QTest::newRow("delete") << "" << QStringList() << QPointF(2.5, 0.5) << QStringList{"Delete"} << QStringList{a, c}
                            << 1 << QStringList();
    // Bring to Front on a moves it to the end of the list; Send to Back on c (clicked at 4.5, 0.7)
    // moves it to the start.
    QTest::newRow("bring to front") << "" << QStringList() << QPointF(0.6, 0.2) << QStringList{"Bring to Front"}
                                    << QStringList{b, c, a} << 1 << QStringList();
    QTest::newRow("send to back") << "" << QStringList() << QPointF(4.5, 0.7) << QStringList{"Send to Back"}
                                  << QStringList{c, a, b} << 1 << QStringList();
    // With a and b selected and the click on a, both move to the end, keeping their order.
    QTest::newRow("both to the front") << "" << QStringList{"a", "b"} << QPointF(0.6, 0.2)
                                       << QStringList{"Bring to Front"} << QStringList{c, a, b} << 1 << QStringList();
    // a is chosen first, so b's left edge moves from 2 to a's 0.5.
    QTest::newRow("align left edges, to the first chosen")
        << "" << QStringList{"a", "b"} << QPointF(2.5, 0.5) << QStringList{"Align", "Align Left Edges"}
        << QStringList{a, "b 0.5 0.375", c} << 1 << QStringList();
    // c is chosen first, so a's top moves from 0.125 to c's 0.625.
    QTest::newRow("align top edges, to the first chosen")
        << "" << QStringList{"c", "a"} << QPointF(0.6, 0.2) << QStringList{"Align", "Align Top Edges"}
        << QStringList{"a 0.5 0.625", b, c} << 1 << QStringList();
    // a is copied and pasted with its corner at the clicked point (5.5, 0.25); the next row clicks
    // at (5.52, 0.27), which snaps to the same point.
    QTest::newRow("paste where clicked") << "a" << QStringList() << QPointF(5.5, 0.25) << QStringList{"Paste"}
                                         << QStringList{a, b, c, "a 5.5 0.25"} << 1 << QStringList{"a"};
    QTest::newRow("paste snapped to the grid") << "a" << QStringList() << QPointF(5.52, 0.27) << QStringList{"Paste"}
                                               << QStringList{a, b, c, "a 5.5 0.25"} << 1 << QStringList{"a"};
    // Beside the page no band is under the mouse: into the band last clicked, beside the original.
    QTest::newRow("paste beside the page") << "a" << QStringList() << QPointF(7.7, 0.25) << QStringList{"Paste"}
                                           << QStringList{a, b, c, "a 0.625 0.25"} << 1 << QStringList{"a"};
}

void TestTReportDesignerForm::contextMenuActions()
{
    QFETCH(QString, copied);
    QFETCH(QStringList, selected);
    QFETCH(QPointF, clicked);
    QFETCH(QStringList, path);
    QFETCH(QStringList, after);
    QFETCH(int, steps);
    QFETCH(QStringList, clipboard);

    // The clipboard is cleared so that rows which copy nothing expect an empty clipboard.
    QApplication::clipboard()->clear();
    auto form = makeForm(threeLabels());
    DesignerCanvas *canvas = form->canvas();
    // Finds a label's centre on the canvas by its text; a missing text gives a null point.
    const auto centreOf = [&](const QString &text) {
        const QList<ReportElement> &elements = form->editor().definition().bands[1].elements;
        for (int i = 0; i < elements.size(); ++i)
            if (elements[i].text == text)
                return canvas->elementRect({1, i}).center();
        return QPoint();
    };
    // Paste rows copy first, and that click also makes the detail band current.
    if (!copied.isEmpty()) {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(copied));
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    }
    // The first label is clicked plainly and the rest with Shift, so selection order follows the
    // row's list.
    for (int i = 0; i < selected.size(); ++i)
        QTest::mouseClick(canvas, Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ShiftModifier, centreOf(selected[i]));
    // The snapshot and history size taken before the menu opens are the baseline for the undo and
    // step checks.
    const QByteArray before = form->editor().layout().toBytes();
    const int history = form->editor().historySize();

    QMenu *menu = rightClick(*form, at(*form, 1, clicked.x(), clicked.y()));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    choose(menu, path);
    // A failed check inside choose() returns only from the helper, so the slot stops here itself.
    if (QTest::currentTestFailed())
        return;
    // Choosing an entry must leave no context menu showing.
    QVERIFY(!form->contextMenu() || !form->contextMenu()->isVisible());

    QCOMPARE(described(form->editor().definition().bands[1]), after);
    QCOMPARE(form->editor().historySize(), history + steps);
    QCOMPARE(clipboardTexts(), clipboard);
    // One step undoes it all.
    if (steps > 0) {
        // One undo must restore the layout to its bytes before the menu was used, however many
        // elements changed.
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->editor().layout().toBytes(), before);
    }
}

void TestTReportDesignerForm::contextMenuOfABandAndByKey()
{
    QApplication::clipboard()->clear();
    auto form = makeForm(threeLabels());
    DesignerCanvas *canvas = form->canvas();
    // The click at (0.6, 0.2) selects a, so the right click below has to clear that selection.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 0.6, 0.2));
    QCOMPARE(form->editor().selection().size(), 1);

    // On the band beside the elements: the band is chosen and nothing selected, so only what
    // concerns the band is offered.
    QMenu *menu = rightClick(*form, at(*form, 1, 6.5, 0.9));
    QVERIFY(menu && menu->isVisible());
    QVERIFY(form->editor().selection().isEmpty());
    QCOMPARE(canvas->currentBand(), 1);
    // The clipboard was cleared above, so even Paste has nothing to offer.
    for (const char *text : {"Cut", "Copy", "Paste", "Delete", "Bring to Front", "Send to Back", "Align"})
        QVERIFY2(!menuAction(menu, QLatin1String(text))->isEnabled(), text);
    choose(menu, {QStringLiteral("Properties")});
    QVERIFY(form->propertyPanel()->heading().startsWith(QStringLiteral("Band: Detail")));
    // Properties fills the inspector with the band and gives the focus to its first editor.
    QVERIFY(form->propertyPanel()->firstEditor());
    QCOMPARE(QApplication::focusWidget(), form->propertyPanel()->firstEditor());

    // The menu key on the page: the menu of the selected element, beside it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 2.5, 0.5));
    const QPoint centre = canvas->elementRect({1, 1}).center();
    // A keyboard context menu event; its position is QPoint(), yet the menu must appear at the
    // centre of the selected element.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), canvas->mapToGlobal(QPoint()));
    QApplication::sendEvent(canvas, &key);
    QCoreApplication::processEvents(); // what a shown menu lets happen before it is used: the inspector shows
    menu = form->contextMenu();
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->pos(), canvas->mapToGlobal(centre));
    QCOMPARE(form->editor().selection(), QList<ElementRef>{(ElementRef{1, 1})});
    QVERIFY(!menuAction(menu, QStringLiteral("Align"))->isEnabled()); // one element has nothing to align to
    choose(menu, {QStringLiteral("Properties")});
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("Label"));
    QCOMPARE(QApplication::focusWidget(), form->propertyPanel()->firstEditor());
    // Nothing chosen from these menus edits the layout, so the history stays empty.
    QCOMPARE(form->editor().historySize(), 0);
}

namespace {

// Picks an entry of the zoom box as the keyboard does: the list opened, the entry reached with the
// arrow keys, Enter.
void chooseFromList(QComboBox *box, const QString &text)
{
    // The entry must exist in the box before the keyboard can reach it.
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    // F4 opens a combo box's list from the keyboard.
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView *list = box->view();
    QVERIFY(list->isVisible());
    // Walks one row at a time from the list's current row toward the target, using Down or Up;
    // Return then picks the entry and closes the list.
    for (int at = list->currentIndex().row(); at != row; at += at < row ? 1 : -1)
        QTest::keyClick(list, at < row ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
}

} // namespace

void TestTReportDesignerForm::zoomBox_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<qreal>("detailHeight"); // inches
    QTest::addColumn<QString>("how");        // "list": chosen from the list, "typed", "key": a key on the box
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected"); // percent; FitPage, FitWidth: the page fits the view

    // clang-format off
    QTest::newRow("25%") << 100 << 1.0 << "list" << "25%" << 25;
    QTest::newRow("100%") << 400 << 1.0 << "list" << "100%" << 100;
    QTest::newRow("400%") << 25 << 1.0 << "list" << "400%" << 400;
    QTest::newRow("typed 150") << 100 << 1.0 << "typed" << "150" << 150;
    QTest::newRow("typed 33%") << 100 << 1.0 << "typed" << "33%" << 33;
    // Typed values below 25, including 0 and negative numbers, end at 25; values above 400 end at
    // 400; words that are not a number leave the starting 150 unchanged.
    QTest::newRow("typed 20, below 25") << 100 << 1.0 << "typed" << "20" << 25;
    QTest::newRow("typed 10, below 25") << 100 << 1.0 << "typed" << "10" << 25;
    QTest::newRow("typed 0") << 100 << 1.0 << "typed" << "0" << 25;
    QTest::newRow("typed -50") << 100 << 1.0 << "typed" << "-50" << 25;
    QTest::newRow("typed 1000, above 400") << 100 << 1.0 << "typed" << "1000" << 400;
    QTest::newRow("typed words, refused") << 150 << 1.0 << "typed" << "big" << 150;
    // Down goes to the next larger entry, so both 100 and 110 become 125; Up goes from 100 to 75
    // and stays at 25; Down past 400 reaches Fit Page.
    QTest::newRow("down from 100%") << 100 << 1.0 << "key" << "Down" << 125;
    QTest::newRow("up from 100%") << 100 << 1.0 << "key" << "Up" << 75;
    QTest::newRow("up from 25%") << 25 << 1.0 << "key" << "Up" << 25;
    QTest::newRow("down from 400% to Fit Page") << 400 << 1.0 << "key" << "Down" << int(FitPage);
    QTest::newRow("down from a typed 110") << 110 << 1.0 << "key" << "Down" << 125;
    QTest::newRow("Fit Page") << 100 << 1.0 << "list" << "Fit Page" << int(FitPage);
    QTest::newRow("Fit Page from 400%") << 400 << 1.0 << "list" << "Fit Page" << int(FitPage);
    // The rows with a 6-inch detail band check fitting when the page is taller than the view.
    QTest::newRow("Fit Page, tall page") << 100 << 6.0 << "list" << "Fit Page" << int(FitPage);
    QTest::newRow("Fit Width") << 100 << 1.0 << "list" << "Fit Width" << int(FitWidth);
    QTest::newRow("Fit Width, tall page") << 25 << 6.0 << "list" << "Fit Width" << int(FitWidth);
    QTest::newRow("Fit Width from 400%, tall page") << 400 << 6.0 << "list" << "Fit Width" << int(FitWidth);
    // clang-format on
}

void TestTReportDesignerForm::zoomBox()
{
    QFETCH(int, start);
    QFETCH(qreal, detailHeight);
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(int, expected);
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].height = detailHeight;
    auto form = makeForm(layout);
    // A fixed window size gives the fitted rows a known view to measure against.
    form->resize(1200, 800);
    form->setZoom(start);
    QComboBox *box = form->zoomBox();
    box->setFocus();
    if (how == QLatin1String("list")) {
        chooseFromList(box, value);
        if (QTest::currentTestFailed())
            return;
    } else if (how == QLatin1String("typed")) {
        // The typed value replaces whatever the box showed.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, value);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        QTest::keyClick(box, value == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
    }

    DesignerCanvas *canvas = form->canvas();
    // The box always shows the canvas's actual percentage, for example "400%" after 1000 is typed.
    QCOMPARE(box->currentText(), QStringLiteral("%1%").arg(canvas->zoom()));
    // The canvas is resized to its size hint after each change of zoom.
    QCOMPARE(canvas->size(), canvas->sizeHint());
    if (expected > 0) {
        QCOMPARE(canvas->zoom(), expected);
        // For example, 125 % gives 120 pixels per inch.
        QCOMPARE(canvas->pixelsPerInch(), 0.96 * expected);
        return;
    }
    // Fitted: the page, its rulers and margin, as large as the view allows without scrolling across
    // (nor down, for the whole page), within the rounding of a pixel or two.
    auto *scroll = qobject_cast<QScrollArea *>(canvas->parentWidget()->parentWidget());
    QVERIFY(scroll);
    QCoreApplication::processEvents(); // the view shows or hides its scroll bars
    const QSize room = scroll->viewport()->size();
    const QString sizes = QStringLiteral("page %1x%2 in a view of %3x%4 at %5%")
                              .arg(canvas->width())
                              .arg(canvas->height())
                              .arg(room.width())
                              .arg(room.height())
                              .arg(canvas->zoom());
    QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(sizes));
    QVERIFY2(canvas->width() <= room.width(), qPrintable(sizes));
    if (expected == FitWidth) {
        // Fit Width must come within 2 pixels of the view's width; the vertical scroll bar shows
        // exactly when the page is taller than the view.
        QVERIFY2(canvas->width() >= room.width() - 2, qPrintable(sizes));
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), canvas->height() > room.height());
    } else {
        QVERIFY2(!scroll->verticalScrollBar()->isVisible(), qPrintable(sizes));
        QVERIFY2(canvas->height() <= room.height(), qPrintable(sizes));
        // Fit Page shows without either scroll bar and fills the view to within 2 pixels in at
        // least one direction.
        QVERIFY2(canvas->width() >= room.width() - 2 || canvas->height() >= room.height() - 2, qPrintable(sizes));
    }
}

void TestTReportDesignerForm::closedWhileEditing()
{
    // The window goes (its owner closes, say) while a zoom is typed and a label edited in place:
    // both finish as they lose the focus, against a window that still stands.
    ReportLayout layout = detailOnly();
    // The label "old" at (1, 0.1), to be edited in place in the second form.
    layout.definition.bands[1].elements.append(ReportElement::fixed(QStringLiteral("old"), 1, 0.1));
    auto form = makeForm(layout);
    form->zoomBox()->setFocus();
    form->zoomBox()->lineEdit()->selectAll();
    // The typed "150%" is not committed before the window goes.
    QTest::keyClicks(form->zoomBox(), QStringLiteral("150%"));
    // The form is destroyed while the zoom box holds the focus; the slot passes if nothing fails
    // on the way.
    form.reset();

    form = makeForm(layout);
    // The double-click at (1.05, 0.15) lands on the label and opens the in-place editor.
    QTest::mouseDClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.15));
    QVERIFY(form->inPlaceEditor());
    QTest::keyClicks(form->inPlaceEditor(), QStringLiteral("new"));
    // The second form is destroyed with its in-place edit still pending.
    form.reset();
}

// QTEST_MAIN makes the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestTReportDesignerForm)
#include "TestTReportDesignerForm.moc"
