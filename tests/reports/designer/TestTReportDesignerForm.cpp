#include "common/TestDatabase.h"
#include "reports/custom/DataDictionary.h"
#include "reports/designer/DesignerCanvas.h"
#include "reports/designer/ReportPropertyPanel.h"
#include "reports/engine/ReportPages.h"
#include "reports/custom/ReportStore.h"
#include "reports/designer/TReportDesignerForm.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QTest>

// The report designer window driven as a user drives it: mouse and keys on the design page, the
// dictionary's columns dropped onto it, the inspector, undo and redo, saving into the explorer's
// tables, the preview and the window's placement.
class TestTReportDesignerForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void placement();
    void placeMoveResizeAndNudge();
    void alignAndUndoToTheFirstBytes();
    void droppedColumnBringsItsLabel();
    void inspectorEdits();
    void saveAndOpenAgain();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void previewWithRealData();
    void previewGivesUpOnARunawayQuery();

private:
    std::unique_ptr<TReportDesignerForm> makeForm(const ReportLayout &layout);
    static ReportLayout detailOnly();
    static QPoint at(TReportDesignerForm &form, int band, qreal x, qreal y);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportStore> m_store;
    DataDictionary m_dictionary;
};

void TestTReportDesignerForm::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestTReportDesignerForm::init()
{
    QFile::remove(TReportDesignerForm::settingsFileName());
    MessageSeam::answerWith({}); // a message nobody expects is answered, and fails the test below
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->dm().DataModule1Create().isEmpty());
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.01"}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
    m_store = std::make_unique<ReportStore>(m_db->dm());
}

void TestTReportDesignerForm::cleanup()
{
    MessageSeam::reset();
    m_store.reset();
    m_db.reset();
    QFile::remove(TReportDesignerForm::settingsFileName());
}

ReportLayout TestTReportDesignerForm::detailOnly()
{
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
    TReportDesignerForm::Context context;
    context.store = m_store.get();
    context.dictionary = m_dictionary;
    context.databasePath = m_db->dm().databasePath();
    context.collectionName = QStringLiteral("Coins");
    auto form = std::make_unique<TReportDesignerForm>(layout, context);
    form->setZoom(100);
    form->show();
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
        auto form = makeForm(detailOnly());
        QCOMPARE(form->windowTitle(), QStringLiteral("Report Designer"));
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(form->size(), QSize(600, 400));
        QCOMPARE(form->pos(), QPoint(100, 50));
        form->resize(700, 500);
        form->move(150, 80);
        form->action(QStringLiteral("snap"))->setChecked(false);
        form->close();
    }
    QVERIFY(QFile::exists(TReportDesignerForm::settingsFileName()));
    QVERIFY(TReportDesignerForm::settingsFileName().endsWith(QStringLiteral("Vendrolith/Curiodex.ini")));
    auto again = makeForm(detailOnly());
    QCOMPARE(again->size(), QSize(700, 500));
    QCOMPARE(again->pos(), QPoint(150, 80));
    QVERIFY(!again->editor().snapToGrid());
}

void TestTReportDesignerForm::placeMoveResizeAndNudge()
{
    auto form = makeForm(detailOnly());
    DesignerCanvas *canvas = form->canvas();
    LayoutEditor &editor = form->editor();

    // A label from the palette, placed by a click on the detail band: its corner on the grid.
    form->action(QStringLiteral("place Label"))->trigger();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 1.02, 0.26));
    QCOMPARE(editor.definition().bands[1].elements.size(), 1);
    const ReportElement placed = editor.definition().bands[1].elements[0];
    QCOMPARE(placed.kind, ReportElement::Kind::Text);
    QCOMPARE(placed.box.topLeft(), QPointF(1, 0.25));
    QVERIFY(form->action(QStringLiteral("pointer"))->isChecked());

    // Dragged by the mouse half an inch right and a little down: snapped to the grid.
    const QPoint grab = at(*form, 1, 1.2, 0.3);
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, grab + QPoint(30, 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(48, 5));
    QCOMPARE(editor.definition().bands[1].elements[0].box.topLeft(), QPointF(1.5, 0.25));

    // The right edge's handle, dragged: the width follows, snapped.
    const QRect r = canvas->elementRect({1, 0});
    const QPoint handle(r.right(), r.center().y());
    QTest::mousePress(canvas, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, handle + QPoint(24, 0));
    QCOMPARE(editor.definition().bands[1].elements[0].box.width(), placed.box.width() + 0.25);

    // Arrow keys nudge exactly: a small step, and a larger one with Shift.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    const QPointF corner = editor.definition().bands[1].elements[0].box.topLeft();
    QVERIFY(qAbs(corner.x() - 1.51) < 1e-9);
    QVERIFY(qAbs(corner.y() - 0.35) < 1e-9);
}

void TestTReportDesignerForm::alignAndUndoToTheFirstBytes()
{
    ReportLayout layout = detailOnly();
    for (qreal x : {0.5, 2.0, 4.0}) {
        ReportElement e = ReportElement::fixed(QStringLiteral("x"), x, x / 8, false);
        e.box.setSize(QSizeF(1, 0.25));
        layout.definition.bands[1].elements.append(e);
    }
    auto form = makeForm(layout);
    const QByteArray first = form->editor().layout().toBytes();
    DesignerCanvas *canvas = form->canvas();

    // Click, shift-click, align the tops; then a rubber band over all three, same width.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*form, 1, 0.6, 0.1));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, at(*form, 1, 2.1, 0.3));
    QCOMPARE(form->editor().selection().size(), 2);
    QVERIFY(form->action(QStringLiteral("alignTop"))->isEnabled());
    form->action(QStringLiteral("alignTop"))->trigger();
    QCOMPARE(form->editor().definition().bands[1].elements[1].box.top(), 0.0625);
    const QByteArray second = form->editor().layout().toBytes();

    QTest::mousePress(canvas, Qt::LeftButton, {}, at(*form, 1, 0.05, 0.9));
    QTest::mouseMove(canvas, at(*form, 1, 5.9, 0.01));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(*form, 1, 5.9, 0.01));
    QCOMPARE(form->editor().selection().size(), 3);
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(form->editor().definition().bands[1].elements.size(), 0);
    const QByteArray third = form->editor().layout().toBytes();

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), second);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), first);
    QVERIFY(!form->action(QStringLiteral("undo"))->isEnabled());
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->editor().layout().toBytes(), third);

    // Copy and paste through the clipboard into another designer.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    form->editor().select({1, 2});
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    auto other = makeForm(detailOnly());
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
    data.setData(DesignerCanvas::columnMimeType(), "RetailPrice");
    const QPoint where = at(*form, 1, 2.0, 0.25);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &drop);

    const ReportDefinition &d = form->editor().definition();
    QCOMPARE(d.bands[1].elements.size(), 1);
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
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 1.05, 0.05));
    QCOMPARE(form->propertyPanel()->heading(), QStringLiteral("Label"));
    auto *left = qobject_cast<QDoubleSpinBox *>(form->propertyPanel()->editorFor(QStringLiteral("Left")));
    QVERIFY(left);
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("2.5"));
    QTest::keyClick(left, Qt::Key_Return);
    QCOMPARE(form->editor().definition().bands[1].elements[0].box.left(), 2.5);
    QCOMPARE(form->editor().historySize(), 1);

    // A band's properties when the band itself is clicked.
    QTest::mouseClick(form->canvas(), Qt::LeftButton, {}, at(*form, 1, 5.0, 0.8));
    QVERIFY(form->propertyPanel()->heading().startsWith(QStringLiteral("Band: Detail")));
}

void TestTReportDesignerForm::saveAndOpenAgain()
{
    auto form = makeForm(detailOnly());
    form->editor().addElement(1, ReportElement::fixed(QStringLiteral("kept"), 1, 0.25));
    const bool saved = form->save();
    QVERIFY2(saved, qPrintable(MessageSeam::asked().isEmpty() ? QString() : MessageSeam::asked().first().text));
    QVERIFY(form->reportId() > 0);
    QVERIFY(!form->editor().isModified());

    ReportLayout loaded;
    QString error;
    QVERIFY2(m_store->load(form->reportId(), &loaded, &error), qPrintable(error));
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
    MessageSeam::answerWith({QMessageBox::StandardButton(answer)});
    form->close();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("\"Mine\"")));
    QCOMPARE(!form->isVisible(), closed);
    QString error;
    QCOMPARE(m_store->reports(ReportStore::TopLevel, &error).size(), stored);
    MessageSeam::reset();
}

void TestTReportDesignerForm::previewWithRealData()
{
    ReportLayout layout = detailOnly();
    layout.definition.bands[1].elements.append(ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0));
    auto form = makeForm(layout);
    form->refreshPreview();
    QVERIFY(!form->previewImage().isNull());

    TReportPreviewForm *shown = nullptr;
    TReportDesignerForm::setPreviewHook([&](TReportPreviewForm *preview) { shown = preview; });
    form->action(QStringLiteral("preview"))->trigger();
    TReportDesignerForm::setPreviewHook({});
    QVERIFY(shown);
    QVERIFY(shown->windowState() & Qt::WindowMaximized);
    QCOMPARE(shown->zoom(), 100);
    QVERIFY(shown->pages().page(0)->find(QStringLiteral("Penny")));
    shown->close();
}

void TestTReportDesignerForm::previewGivesUpOnARunawayQuery()
{
    // A query that never ends and never gives a row.
    ReportLayout layout = detailOnly();
    layout.query.setAdvancedSql(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                               "SELECT n AS Name FROM r WHERE n < 0"));
    auto form = makeForm(layout);
    form->setPreviewLimit(std::chrono::milliseconds(50));
    form->refreshPreview();
    QVERIFY(form->previewImage().isNull());
    QCOMPARE(form->previewText(), QStringLiteral("The query was stopped after 0.05 seconds."));
}

QTEST_MAIN(TestTReportDesignerForm)
#include "TestTReportDesignerForm.moc"
