// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/LayoutEditor.h"

#include <QTest>

// Registers QList<QRectF> with the meta-type system so it can be a column of QTest data.
Q_DECLARE_METATYPE(QList<QRectF>)

// The designer's editing of a layout: moves with and without the grid, resizing, aligning,
// ordering, the clipboard, and a history that gives back the very same layout.
class TestLayoutEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();
    void ordering();
    void selection();
    void historyGivesBackTheSameBytes();
    void clipboardCarriesElementsToAnotherReport();
    void refusesWhatIsNotThere();
    void changeInsideARegionIsAStep();

private:
    static ReportLayout threeBoxes();
    static QList<QRectF> boxes(const LayoutEditor &editor, int band = 0);
};

// Band 0 is a 1-inch detail band holding three fixed "box" elements, A, B and C, in that order.
// Band 1 is an empty 0.5-inch page footer. Tests refer to elements as {band, index}.
ReportLayout TestLayoutEditor::threeBoxes()
{
    ReportLayout layout;
    layout.name = QStringLiteral("Boxes");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 1;
    for (const QRectF &box : {QRectF(0.5, 0.125, 1, 0.25), QRectF(2, 0.375, 0.5, 0.25), QRectF(4, 0.25, 1.5, 0.5)}) {
        ReportElement e = ReportElement::fixed(QStringLiteral("box"), 0, 0);
        e.box = box;
        detail.elements.append(e);
    }
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.height = 0.5;
    layout.definition.bands = {detail, footer};
    return layout;
}

// Returns the boxes in element order, so a comparison also checks that an edit did not reorder the
// band.
QList<QRectF> TestLayoutEditor::boxes(const LayoutEditor &editor, int band)
{
    QList<QRectF> result;
    for (const ReportElement &e : editor.definition().bands[band].elements)
        result.append(e.box);
    return result;
}

void TestLayoutEditor::edits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QList<QRectF>>("expected");
    // These are the same three rectangles threeBoxes places, so each expected list can be written
    // as offsets from them.
    const QRectF a(0.5, 0.125, 1, 0.25), b(2, 0.375, 0.5, 0.25), c(4, 0.25, 1.5, 0.5);
    // A, B and C selected in that order unless the edit says otherwise; A leads.
    QTest::newRow("move snaps to the grid") << "move" << QList<QRectF>{a.translated(0.25, 0), b.translated(0.25, 0),
                                                                         c.translated(0.25, 0)};
    // With the grid on, the (0.3, 0.06) move in the row above comes out as 0.25 right and no
    // vertical shift. With snapping off, the exact offset is applied, and all three boxes always
    // move by the same amount.
    QTest::newRow("move without the grid") << "move free" << QList<QRectF>{a.translated(0.3, 0.06),
                                                                           b.translated(0.3, 0.06),
                                                                           c.translated(0.3, 0.06)};
    // The nudge moves exactly 0.01, so SmallStep is applied as is, without snapping.
    QTest::newRow("nudge is exact") << "nudge" << QList<QRectF>{a.translated(0.01, 0), b.translated(0.01, 0),
                                                                c.translated(0.01, 0)};
    // B and C move by the same -0.5 as A, keeping their spacing, because A stops at the band's
    // left edge.
    QTest::newRow("nudge stops at the band's edge") << "nudge far" << QList<QRectF>{a.translated(-0.5, 0), b.translated(-0.5, 0),
                                                                                    c.translated(-0.5, 0)};
    // Only A changes, although all three are selected; dragging its right handle by 0.4 moves the
    // right edge from 1.5 to 1.875, not 1.9.
    QTest::newRow("resize right edge") << "resize" << QList<QRectF>{QRectF(0.5, 0.125, 1.375, 0.25), b, c};
    // Dragging the bottom handle up by a whole inch would make the height negative; it stops at
    // 0.05 with the top unchanged.
    QTest::newRow("resize keeps a minimum") << "resize small" << QList<QRectF>{QRectF(0.5, 0.125, 1, 0.05), b, c};
    // A was selected first and leads, so B and C take A's left edge of 0.5 while A stays put.
    QTest::newRow("align left") << "left" << QList<QRectF>{a, QRectF(0.5, 0.375, 0.5, 0.25), QRectF(0.5, 0.25, 1.5, 0.5)};
    // A's right edge is 1.5: B, 0.5 wide, moves to 1.0 and C, 1.5 wide, moves to 0.
    QTest::newRow("align right") << "right" << QList<QRectF>{a, QRectF(1, 0.375, 0.5, 0.25), QRectF(0, 0.25, 1.5, 0.5)};
    QTest::newRow("align top") << "top" << QList<QRectF>{a, QRectF(2, 0.125, 0.5, 0.25), QRectF(4, 0.125, 1.5, 0.5)};
    // A's bottom is 0.375: B's top becomes 0.125. C would need 0.375 − 0.5 = −0.125, so it stops
    // at the band's top, 0.
    QTest::newRow("align bottom") << "bottom" << QList<QRectF>{a, QRectF(2, 0.125, 0.5, 0.25), QRectF(4, 0, 1.5, 0.5)};
    // A's centre is at 1.0: B's left becomes 1 − 0.25 = 0.75 and C's becomes 1 − 0.75 = 0.25.
    QTest::newRow("align centres") << "centre" << QList<QRectF>{a, QRectF(0.75, 0.375, 0.5, 0.25), QRectF(0.25, 0.25, 1.5, 0.5)};
    // B and C take A's width of 1 and keep their left edges; in the next row C takes A's height of
    // 0.25, and B already has it.
    QTest::newRow("same width") << "width" << QList<QRectF>{a, QRectF(2, 0.375, 1, 0.25), QRectF(4, 0.25, 1, 0.5)};
    QTest::newRow("same height") << "height" << QList<QRectF>{a, b, QRectF(4, 0.25, 1.5, 0.25)};
    // Spans 0.5 to 5.5 with widths 3: gaps of 1.
    QTest::newRow("distribute across") << "distribute" << QList<QRectF>{a, QRectF(2.5, 0.375, 0.5, 0.25), c};
}

// Selects all three boxes, applies the named edit, then compares every box within 1e-9.
// Fractional-inch arithmetic need not give exactly equal doubles.
void TestLayoutEditor::edits()
{
    QFETCH(QString, edit);
    QFETCH(QList<QRectF>, expected);
    LayoutEditor editor(threeBoxes());
    // The true flag adds to the selection rather than replacing it, so the selection order is A,
    // B, C.
    for (int i = 0; i < 3; ++i)
        editor.select({0, i}, true);

    if (edit == u"move")
        editor.moveSelection(QPointF(0.3, 0.06));
    else if (edit == u"move free") {
        // Snapping is turned off before moving, so the free move differs from the snapped one only
        // in this call.
        editor.setSnapToGrid(false);
        editor.moveSelection(QPointF(0.3, 0.06));
    } else if (edit == u"nudge")
        editor.nudgeSelection(QPointF(LayoutEditor::SmallStep, 0));
    else if (edit == u"nudge far")
        editor.nudgeSelection(QPointF(-0.5, 0)); // A is at 0.5: it reaches 0, nothing goes below
    else if (edit == u"resize")
        editor.resize({0, 0}, LayoutEditor::HandleRight, QPointF(0.4, 0));
    else if (edit == u"resize small")
        editor.resize({0, 0}, LayoutEditor::HandleBottom, QPointF(0, -1));
    else if (edit == u"left")
        editor.align(LayoutEditor::Align::Left);
    else if (edit == u"right")
        editor.align(LayoutEditor::Align::Right);
    else if (edit == u"top")
        editor.align(LayoutEditor::Align::Top);
    else if (edit == u"bottom")
        editor.align(LayoutEditor::Align::Bottom);
    else if (edit == u"centre")
        editor.align(LayoutEditor::Align::HorizontalCentre);
    else if (edit == u"width")
        editor.sameWidth();
    else if (edit == u"height")
        editor.sameHeight();
    else if (edit == u"distribute")
        editor.distribute(LayoutEditor::Distribute::Horizontally);

    const QList<QRectF> got = boxes(editor);
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        QVERIFY2(qAbs(got[i].left() - expected[i].left()) < 1e-9 && qAbs(got[i].top() - expected[i].top()) < 1e-9 &&
                     qAbs(got[i].width() - expected[i].width()) < 1e-9 &&
                     qAbs(got[i].height() - expected[i].height()) < 1e-9,
                 qPrintable(QStringLiteral("element %1: %2,%3 %4x%5").arg(i).arg(got[i].left()).arg(got[i].top())
                                .arg(got[i].width()).arg(got[i].height())));
    }
    // Whatever the edit and however many boxes it touches, it is recorded as exactly one history
    // step and marks the layout modified.
    QCOMPARE(editor.historySize(), 1);
    QVERIFY(editor.isModified());
}

// bringToFront moves A to the end of the band's list and the selection follows it to index 2.
// sendToBack returns it to index 0, giving A, B, C again.
void TestLayoutEditor::ordering()
{
    LayoutEditor editor(threeBoxes());
    const QRectF first = editor.definition().bands[0].elements[0].box;
    editor.select({0, 0});
    editor.bringToFront();
    QCOMPARE(editor.definition().bands[0].elements.last().box, first);
    QCOMPARE(editor.selection(), (QList<ElementRef>{{0, 2}}));
    editor.sendToBack();
    QCOMPARE(editor.definition().bands[0].elements.first().box, first);
    QCOMPARE(editor.selection(), (QList<ElementRef>{{0, 0}}));
    // Overlapping boxes: the point finds the one in front.
    editor.select({0, 2});
    // C is moved so its top-left corner sits on A's. The point (0.6, 0.2) then lies in both, and
    // elementAt returns C at index 2, the later element in the list.
    editor.moveSelectionTo(0, QPointF(0.5, 0.125));
    QCOMPARE(editor.elementAt(0, QPointF(0.6, 0.2)), (ElementRef{0, 2}));
}

void TestLayoutEditor::selection()
{
    LayoutEditor editor(threeBoxes());
    // The rectangle is normalised and covers x from 0 to 2.1. B, which spans 2 to 2.5, is only
    // partly inside yet selected, so a partly covered box is enough; C at 4 is outside.
    editor.selectInBand(0, QRectF(QPointF(2.1, 0.9), QPointF(0, 0))); // dragged up and left: A and B
    QCOMPARE(editor.selection(), (QList<ElementRef>{{0, 0}, {0, 1}}));
    editor.select({0, 1}, true); // shift-click takes B out again
    QCOMPARE(editor.selection(), (QList<ElementRef>{{0, 0}}));
    editor.select({0, 2}, true);
    // Deleting A and C leaves B alone and clears the selection. Undo puts both back and restores
    // the selection they had before deleting.
    editor.deleteSelection();
    QCOMPARE(editor.definition().bands[0].elements.size(), 1);
    QVERIFY(editor.selection().isEmpty());
    editor.undo();
    QCOMPARE(editor.definition().bands[0].elements.size(), 3);
    QCOMPARE(editor.selection(), (QList<ElementRef>{{0, 0}, {0, 2}}));
    editor.selectAll();
    QCOMPARE(editor.selection().size(), 3);
}

// Each step must change the serialized layout, and its bytes are kept. Undo is then called once
// per step, so selecting and then moving inside one step must make a single history entry:
// selection changes are not history steps.
void TestLayoutEditor::historyGivesBackTheSameBytes()
{
    LayoutEditor editor(threeBoxes());
    QList<QByteArray> states{editor.layout().toBytes()};
    auto step = [&](auto &&edit) {
        edit();
        QVERIFY(editor.layout().toBytes() != states.last());
        states.append(editor.layout().toBytes());
    };
    step([&] { editor.select({0, 1}); editor.moveSelection(QPointF(1, 0.25)); });
    step([&] { editor.resize({0, 1}, LayoutEditor::HandleLeft | LayoutEditor::HandleTop, QPointF(-0.25, -0.125)); });
    step([&] { editor.addElement(1, ReportElement::fixed(QStringLiteral("footer"), 0.2, 0.1)); });
    step([&] {
        ReportElement e = *editor.element({0, 0});
        e.style.bold = true;
        e.style.pointSize = 14;
        e.alignment = Qt::AlignRight;
        editor.replaceElement({0, 0}, e);
    });
    step([&] {
        ReportBand b = editor.definition().bands[0];
        b.height = 2;
        b.keepTogether = false;
        editor.replaceBand(0, b);
    });
    step([&] { editor.select({0, 0}); editor.select({0, 2}, true); editor.align(LayoutEditor::Align::Top); });
    step([&] { editor.deleteSelection(); });
    step([&] { editor.setName(QStringLiteral("Renamed")); });

    // Undo is walked back from the state before the last one, comparing bytes, until the original
    // layout is reached. At that point nothing is left to undo and the layout counts as
    // unmodified.
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        QVERIFY(editor.canUndo());
        editor.undo();
        QCOMPARE(editor.layout().toBytes(), states[i]);
    }
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.isModified());
    // Redo replays every step to the same bytes, and after the last one nothing is left to redo.
    for (int i = 1; i < states.size(); ++i) {
        editor.redo();
        QCOMPARE(editor.layout().toBytes(), states[i]);
    }
    QVERIFY(!editor.canRedo());
    // A change after undoing drops what could have been redone.
    editor.undo();
    editor.select({0, 0});
    editor.nudgeSelection(QPointF(0, LayoutEditor::LargeStep));
    QVERIFY(!editor.canRedo());
}

// The money field is added to the footer band, and copySelection then returns it, so adding an
// element selects it.
void TestLayoutEditor::clipboardCarriesElementsToAnotherReport()
{
    LayoutEditor source(threeBoxes());
    ReportElement data = ReportElement::value(ReportElement::Kind::MoneyField, QStringLiteral("RetailPrice"), 1, 0.25);
    data.box.setSize(QSizeF(1, 0.25));
    data.format.kind = ReportDisplayFormat::Kind::Money;
    source.addElement(1, data);
    const QByteArray bytes = source.copySelection();
    QVERIFY(!bytes.isEmpty());

    LayoutEditor target(threeBoxes());
    // Pasting into the target's footer keeps the copied column and the same box.
    QVERIFY(target.paste(1, bytes));
    QCOMPARE(target.definition().bands[1].elements.size(), 1);
    QCOMPARE(target.definition().bands[1].elements[0].column, QStringLiteral("RetailPrice"));
    QCOMPARE(target.definition().bands[1].elements[0].box, data.box);
    // Pasted again, it does not hide the first one, and stays inside the half-inch band: a grid step
    // right, and down only as far as the band goes.
    QVERIFY(target.paste(1, bytes));
    QCOMPARE(target.definition().bands[1].elements[1].box, data.box.translated(LayoutEditor::DefaultGrid, 0));
    QCOMPARE(target.selection(), (QList<ElementRef>{{1, 1}}));

    // Cutting removes the selected money field from the source footer, leaving that band empty as
    // it was in threeBoxes.
    source.cutSelection();
    QCOMPARE(source.definition().bands[1].elements.size(), 0);
}

// Each call names something that is not there or passes bytes that are not clipboard elements.
// None of them may change the layout, add history or mark it modified, and undo and redo with
// empty history do nothing.
void TestLayoutEditor::refusesWhatIsNotThere()
{
    LayoutEditor editor(threeBoxes());
    const QByteArray before = editor.layout().toBytes();
    QVERIFY(!editor.paste(0, "not elements"));
    // Valid JSON is refused as well when it does not carry the editor's own clipboard content.
    QVERIFY(!editor.paste(0, R"({"type":"text/plain"})"));
    QVERIFY(!editor.paste(9, LayoutEditor(threeBoxes()).copySelection()));
    // An element added to a band that does not exist gives back an invalid reference instead of
    // being placed anywhere.
    QVERIFY(!editor.addElement(7, ReportElement()).isValid());
    editor.resize({0, 9}, LayoutEditor::HandleRight, QPointF(1, 0));
    editor.select({5, 0});
    editor.moveSelection(QPointF(1, 1));
    editor.align(LayoutEditor::Align::Left);
    editor.removeBand(-1);
    editor.undo();
    editor.redo();
    QCOMPARE(editor.layout().toBytes(), before);
    QCOMPARE(editor.historySize(), 0);
    QVERIFY(!editor.isModified());
}

// GUI-less main, since the editor works on layout data only. The .moc include may come before the
// last slot's body because moc needs only the class declaration.
QTEST_GUILESS_MAIN(TestLayoutEditor)
#include "TestLayoutEditor.moc"

void TestLayoutEditor::changeInsideARegionIsAStep()
{
    // The region goes into the empty footer band, so it is element {1, 0}; its one child sits at
    // (0.1, 0.1) inside it.
    ReportLayout layout = threeBoxes();
    ReportElement region;
    region.kind = ReportElement::Kind::Region;
    region.box = QRectF(0, 0, 3, 0.75);
    region.children.append(ReportElement::fixed(QStringLiteral("inside"), 0.1, 0.1));
    layout.definition.bands[1].elements.append(region);
    LayoutEditor editor(layout);

    // Only a child's style changes. Replacing the region with this copy still counts as one step,
    // so a change is detected inside the children too.
    region.children[0].style.bold = true;
    editor.replaceElement({1, 0}, region);
    QCOMPARE(editor.historySize(), 1);
    QVERIFY(editor.isModified());
    // markSaved clears the modified flag. Undoing after it makes the layout differ from the saved
    // one again, so the flag returns and the child is no longer bold.
    editor.markSaved();
    QVERIFY(!editor.isModified());
    editor.undo();
    QVERIFY(editor.isModified());
    QVERIFY(!editor.definition().bands[1].elements[0].children[0].style.bold);
}
