// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "items/NotesSearch.h"
#include "store/Table.h"

#include <QTest>

// Checks NotesSearch two ways: the static find on a single string, with its position and length,
// and findNext stepping through the Garden items of the collections table in name order, together
// with its hit flag, restart and end state.
class TestNotesSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale to US English so the results do not depend on the locale of the
    // machine running the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    // Dropping the database after every test function and data row means each one starts from the
    // five items that init adds.
    void cleanup() { db.reset(); }
    void find_data();
    void find();
    void stepsThroughItems_data();
    void stepsThroughItems();
    void endRepeatsUntilMovedBack();
    void emptyCollectionReachesEnd();

private:
    void openCollection();
    QStringList run(const QString &text, NotesSearch::Options options, int steps);

    std::unique_ptr<TestDatabase> db;
};

void TestNotesSearch::init()
{
    // A fresh database for each test; the items go in out of name order so that stepping in name
    // order differs from insertion order, and Echo sits in another collection that openCollection
    // filters out.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // In name order: Alpha, Bravo, Charlie, Delta.
    db->addItem("Garden", {{"Name", "Delta"}, {"Notes", "A Rose by the door"}});
    db->addItem("Garden", {{"Name", "Alpha"}, {"Notes", "nothing here"}});
    db->addItem("Garden", {{"Name", "Charlie"}, {"Notes", "roses everywhere"}});
    // Bravo holds the text twice, across a CR LF, yet stepping reports Bravo only once.
    db->addItem("Garden", {{"Name", "Bravo"}, {"Notes", "rose\r\nand another rose"}});
    db->addItem("Other", {{"Name", "Echo"}, {"Notes", "rose"}});
}

void TestNotesSearch::find_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("position");
    // Positions count characters of the notes: in "A Rose" the match starts at 2.
    QTest::newRow("case ignored") << "A Rose"
                                  << "rose" << false << false << 2;
    QTest::newRow("match case misses") << "A Rose"
                                       << "rose" << true << false << -1;
    // With case matched, the capital Rose at 2 is skipped and the lower-case one at 10 is found.
    QTest::newRow("match case finds") << "A Rose, a rose"
                                      << "rose" << true << false << 10;
    QTest::newRow("part of a word") << "roses"
                                    << "rose" << false << false << 0;
    // Whole word skips the "rose" inside "roses" at 0 and finds the separate word after "roses and
    // ", at 10.
    QTest::newRow("whole word skips parts") << "roses and rose"
                                            << "rose" << false << true << 10;
    QTest::newRow("whole word misses") << "roses"
                                       << "rose" << false << true << -1;
    // In "ab", CR LF, "cd" the text starts at string index 4, yet the expected position is 3, the
    // same as with a bare LF in the next row.
    QTest::newRow("CR LF counts as one") << "ab\r\ncd"
                                         << "cd" << false << false << 3;
    QTest::newRow("LF") << "ab\ncd"
                        << "cd" << false << false << 3;
    // Empty notes and an empty search text both count as no match.
    QTest::newRow("empty notes") << ""
                                 << "rose" << false << false << -1;
    QTest::newRow("empty text") << "rose"
                                << "" << false << false << -1;
}

void TestNotesSearch::find()
{
    QFETCH(QString, notes);
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, position);
    const NotesSearch::Hit hit = NotesSearch::find(notes, text, {matchCase, wholeWord});
    // A miss must report found false, position -1 and length 0; a hit has the length of the search
    // text.
    QCOMPARE(hit.found, position >= 0);
    QCOMPARE(hit.position, position);
    QCOMPARE(hit.length, position >= 0 ? text.size() : 0);
}

void TestNotesSearch::openCollection()
{
    // The Name index gives the order Alpha, Bravo, Charlie, Delta, and the filter keeps Echo out,
    // as the expected lists rely on.
    Table &t = *db->dm().CollectionsTable;
    t.setIndexName("Name");
    t.setFilter("Collection = 'Garden'");
    t.setFiltered(true);
    t.open();
}

// The name of the item found by each step, or "end"; a step whose hit flag disagrees says so.
QStringList TestNotesSearch::run(const QString &text, NotesSearch::Options options, int steps)
{
    Table &t = *db->dm().CollectionsTable;
    // A new NotesSearch for each call, so every data row starts without an earlier hit.
    NotesSearch search(t);
    QStringList found;
    for (int i = 0; i < steps; ++i) {
        const NotesSearch::Hit hit = search.findNext(text, options);
        // On a hit the table has been moved to the matching item, so its Name is read from the
        // current row.
        QString step = hit.found ? t.fieldText("Name") : QStringLiteral("end");
        // Checking the flag on every step lets one list comparison report both a wrong order and a
        // flag that disagrees.
        if (search.hitFlag() != hit.found)
            step += QStringLiteral(" (wrong hit flag)");
        found.append(step);
    }
    return found;
}

void TestNotesSearch::stepsThroughItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QStringList>("expected");
    // Without options Alpha never matches, Charlie matches through "roses" and Delta through
    // "Rose"; after Delta, further calls keep reporting the end.
    QTest::newRow("each item once, last one included")
        << "rose" << false << false << QStringList{"Bravo", "Charlie", "Delta", "end", "end"};
    // Only Delta has the capital "Rose".
    QTest::newRow("match case") << "Rose" << true << false << QStringList{"Delta", "end"};
    // Whole word drops Charlie's "roses" but keeps Delta's "Rose", since case is ignored.
    QTest::newRow("whole word") << "rose" << false << true << QStringList{"Bravo", "Delta", "end"};
    QTest::newRow("nothing") << "tulip" << false << false << QStringList{"end", "end"};
}

void TestNotesSearch::stepsThroughItems()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QStringList, expected);
    openCollection();
    // Takes exactly as many steps as the row expects, so the trailing "end" entries show that the
    // end repeats.
    QCOMPARE(run(text, {matchCase, wholeWord}, int(expected.size())), expected);
    // At the end the last item stays current.
    QCOMPARE(db->dm().CollectionsTable->fieldText("Name"), QStringLiteral("Delta"));
    // Resets the table before cleanup drops the database.
    db->dm().CollectionsTable->reset();
}

void TestNotesSearch::endRepeatsUntilMovedBack()
{
    openCollection();
    Table &t = *db->dm().CollectionsTable;
    NotesSearch search(t);
    // Calls findNext until the end: Bravo, Charlie, Delta, then a miss that leaves Delta current.
    while (search.findNext("rose", {}).found) {
    }
    // Once at the end, another call stays at the end.
    QVERIFY(!search.findNext("rose", {}).found);
    t.prior(); // Charlie
    // After the end, moving back to Charlie and searching finds Charlie itself, not the item after
    // it.
    QVERIFY(search.findNext("rose", {}).found);
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Charlie"));
    // From Alpha, which has no match, the search moves on to Bravo.
    t.first();
    QVERIFY(search.findNext("rose", {}).found);
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Bravo"));
    // After a hit the next call would go past Bravo; restart clears the hit flag so the current
    // item is searched again.
    search.restart();
    QVERIFY(!search.hitFlag());
    QVERIFY(search.findNext("rose", {}).found); // the item on show is searched again
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Bravo"));
    t.reset();
}

void TestNotesSearch::emptyCollectionReachesEnd()
{
    Table &t = *db->dm().CollectionsTable;
    // No item is added to a collection named None, so the filter leaves the table empty.
    t.setFilter("Collection = 'None'");
    t.setFiltered(true);
    t.open();
    NotesSearch search(t);
    // On an empty table the first call already reports the end, and no hit flag is set.
    QVERIFY(!search.findNext("rose", {}).found);
    QVERIFY(!search.hitFlag());
    t.reset();
}

// Builds a main that runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestNotesSearch)
#include "TestNotesSearch.moc"
