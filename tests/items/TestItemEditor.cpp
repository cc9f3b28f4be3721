// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemTestHelpers.h"
#include "items/ItemEditor.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QTest>

// ItemFormMode must be registered as a metatype before it can be used as a QTest data column.
Q_DECLARE_METATYPE(ItemFormMode)

class TestItemEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup() { db.reset(); }
    void captionsAndHelp_data();
    void captionsAndHelp();
    void editModesOwnTheTable_data();
    void editModesOwnTheTable();
    void singleItemModeLeavesTableAlone();
    void addSavesNewRowEachTime();
    void failedAddLeavesNoRow();
    void failedEditLeavesRowAndBrowses();
    void editOnEmptyCollectionAddsRow();
    void deleteOnEmptyCollectionFails();
    void requiredField_data();
    void requiredField();

private:
    std::unique_ptr<TestDatabase> db;
};

void TestItemEditor::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // The Dolls names are added out of order and in mixed case, so the tests can see that the Name
    // index sorts regardless of case; the Trains item shows the collection filter at work.
    db->addItem("Dolls", {{"Name", "Cleo"}});
    db->addItem("Dolls", {{"Name", "anna"}});
    db->addItem("Dolls", {{"Name", "Bea"}});
    db->addItem("Trains", {{"Name", "Atlas"}});
}

void TestItemEditor::captionsAndHelp_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("help");
    // Add mode shows no item count; edit and notes search count only the three Dolls items, not
    // the Trains item.
    QTest::newRow("add") << ItemFormMode::Add << "Add Dolls Items"
                         << "|Add new items to the Dolls collection" << 2001;
    QTest::newRow("edit") << ItemFormMode::Edit << "Edit Dolls Collection (3 Items)"
                          << "|Edit items in the Dolls collection" << 2002;
    QTest::newRow("notes search") << ItemFormMode::NotesSearch << "Edit Dolls Collection (3 Items)"
                                  << "|Edit items in the Dolls collection" << 2002;
}

void TestItemEditor::captionsAndHelp()
{
    QFETCH(ItemFormMode, mode);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, help);
    ItemEditor editor(db->dm(), "Dolls", mode);
    // start() must run before caption() because the edit captions include the item count, which
    // start works out.
    editor.start();
    QCOMPARE(editor.caption(), caption);
    QCOMPARE(editor.hint(), hint);
    QCOMPARE(editor.helpContext(), help);
}

void TestItemEditor::editModesOwnTheTable_data()
{
    QTest::addColumn<ItemFormMode>("mode");
    QTest::newRow("edit") << ItemFormMode::Edit;
    QTest::newRow("notes search") << ItemFormMode::NotesSearch;
}

void TestItemEditor::editModesOwnTheTable()
{
    QFETCH(ItemFormMode, mode);
    Table &t = *db->dm().CollectionsTable;
    {
        ItemEditor editor(db->dm(), "Dolls", mode);
        editor.start();
        QVERIFY(t.isOpen());
        QCOMPARE(t.indexName(), QStringLiteral("Name"));
        QVERIFY(t.filtered());
        // start opens the table on the Name index and filters it to the collection.
        QCOMPARE(t.filter(), QStringLiteral("Collection = 'Dolls'"));
        // "anna" comes first although it is lower case, so the order ignores case; "Cleo" comes
        // last.
        QCOMPARE(editor.currentName(), QStringLiteral("anna"));
        QVERIFY(editor.atStart());
        editor.last();
        QCOMPARE(editor.currentName(), QStringLiteral("Cleo"));
        QVERIFY(editor.atEnd());
    }
    // Destroying the editor closes the table and clears its filter, its filtered flag and its
    // index.
    QVERIFY(!t.isOpen());
    QVERIFY(!t.filtered());
    QVERIFY(t.filter().isEmpty());
    QVERIFY(t.indexName().isEmpty());
}

void TestItemEditor::singleItemModeLeavesTableAlone()
{
    Table &t = *db->dm().CollectionsTable;
    // The table is opened and placed on "Bea" by the caller, the way single-item editing expects
    // to find it.
    t.setFilter("Collection = 'Dolls'");
    t.setFiltered(true);
    t.open();
    QVERIFY(t.locate("Name", "Bea"));
    {
        ItemEditor editor(db->dm(), "Dolls", ItemFormMode::EditOne);
        editor.start();
        QCOMPARE(editor.currentItem().text(0), QStringLiteral("Bea"));
        // The caption still counts all three Dolls items even though only one is being edited.
        QCOMPARE(editor.caption(), QStringLiteral("Edit Dolls Collection (3 Items)"));
        editor.finish();
    }
    // In single-item mode finish leaves the table open, filtered and still on the same row,
    // because the caller owns it.
    QVERIFY(t.isOpen());
    QVERIFY(t.filtered());
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Bea"));
    t.reset();
}

void TestItemEditor::addSavesNewRowEachTime()
{
    ItemEditor editor(db->dm(), "Dolls", ItemFormMode::Add);
    // Before anything is saved, add mode offers a blank record.
    QCOMPARE(editor.currentItem(), ItemRecord());
    ItemRecord r;
    r.setText(0, "Dora");
    editor.save(r);
    editor.save(r);
    // Each save inserts a new row instead of updating the previous one: four seeded rows plus two
    // saves give 6.
    QCOMPARE(itemRowCount(*db), 6);
    Table &t = *db->dm().CollectionsTable;
    // Add mode does not leave the items table open between saves.
    QVERIFY(!t.isOpen());
    t.setFilter("Name = 'Dora'");
    t.setFiltered(true);
    t.open();
    QCOMPARE(t.recordCount(), 2);
    QCOMPARE(t.fieldText("Collection"), QStringLiteral("Dolls"));
    t.reset();
}

void TestItemEditor::failedAddLeavesNoRow()
{
    // refuseItemWrites makes later writes to the items table fail, and returns true once that is
    // set up.
    QVERIFY(refuseItemWrites(*db));
    ItemEditor editor(db->dm(), "Dolls", ItemFormMode::Add);
    ItemRecord r;
    r.setText(0, "Dora");
    QVERIFY_THROWS_EXCEPTION(StoreError, editor.save(r));
    // The count stays at the four seeded rows, and the table is left inactive instead of stuck in
    // insert state.
    QCOMPARE(itemRowCount(*db), 4);
    Table &t = *db->dm().CollectionsTable;
    QVERIFY(!t.isOpen());
    QCOMPARE(t.state(), Table::State::Inactive);
}

void TestItemEditor::failedEditLeavesRowAndBrowses()
{
    ItemEditor editor(db->dm(), "Dolls", ItemFormMode::Edit);
    editor.start();
    const qint64 id = editor.items().currentKey();
    // The raw row is copied before the failed write so that even a partial change would show in
    // the comparison.
    const QStringList before = rawItemRow(*db, id);
    QVERIFY(refuseItemWrites(*db));
    ItemRecord r = editor.currentItem();
    r.setText(0, "Renamed");
    QVERIFY_THROWS_EXCEPTION(StoreError, editor.save(r));
    QCOMPARE(rawItemRow(*db, id), before);
    // After the refused write, the edit is cancelled and the table is back in browse state.
    QCOMPARE(editor.items().state(), Table::State::Browse);
    editor.next(); // moving on does not try the refused write again
    // From "anna", next moves to "Bea" in Name order.
    QCOMPARE(editor.currentName(), QStringLiteral("Bea"));
}

void TestItemEditor::editOnEmptyCollectionAddsRow()
{
    // "Empty" has no items, so the editor starts on an empty filtered table.
    ItemEditor editor(db->dm(), "Empty", ItemFormMode::Edit);
    editor.start();
    QCOMPARE(editor.itemCount(), 0);
    QCOMPARE(editor.currentItem(), ItemRecord());
    // With no rows, the editor is at both the start and the end at once.
    QVERIFY(editor.atStart() && editor.atEnd());
    ItemRecord r;
    r.setText(0, "First");
    // In edit mode, saving with no current row inserts a new one.
    editor.save(r);
    QCOMPARE(editor.itemCount(), 1);
    QCOMPARE(editor.currentName(), QStringLiteral("First"));
    // The new row gets the editor's collection name.
    QCOMPARE(editor.items().fieldText("Collection"), QStringLiteral("Empty"));
}

void TestItemEditor::deleteOnEmptyCollectionFails()
{
    ItemEditor editor(db->dm(), "Empty", ItemFormMode::Edit);
    editor.start();
    QCOMPARE(editor.currentName(), QString());
    // Deleting with no current row throws, and none of the four seeded rows is removed.
    QVERIFY_THROWS_EXCEPTION(StoreError, editor.removeCurrent());
    QCOMPARE(itemRowCount(*db), 4);
}

void TestItemEditor::requiredField_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "Name"
                                << ""
                                << "Name is a required field!";
    QTest::newRow("relabelled") << "Title"
                                << ""
                                << "Title is a required field!";
    // Only an empty name fails; blanks are not trimmed, so "  " is accepted.
    QTest::newRow("blanks pass") << "Name"
                                 << "  "
                                 << "";
    QTest::newRow("a name passes") << "Name"
                                   << "Anna"
                                   << "";
}

void TestItemEditor::requiredField()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // A value-initialized layout with only field 0 labelled shows that the check takes its label
    // from the layout passed in.
    FieldLayoutTable layout{};
    layout[0].Label = label;
    ItemRecord r;
    r.setText(0, name);
    QCOMPARE(ItemEditor::missingRequiredField(r, layout), message);
}

// The editor is tested without widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestItemEditor)
#include "TestItemEditor.moc"
