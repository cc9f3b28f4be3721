// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FieldListPair.h"
#include "widgets/MessageBox.h"

#include <QListWidget>
#include <QMimeData>
#include <QTest>

class TestFieldListPair : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fillSortsTheAvailableList();
    void addIfAbsent_data();
    void addIfAbsent();
    void chooseAndGiveBack();
    void nameStaysChosen();
    void withoutSelection_data();
    void withoutSelection();
    void reorder();
    void drops();
    void dropEventsOnTheLists();

private:
    QStringList texts(const QListWidget &list) const;

    // The window parents both lists and the pair. Resetting it in cleanup deletes all three, and
    // init makes new ones for every test function.
    std::unique_ptr<QWidget> window;
    QListWidget *available = nullptr;
    QListWidget *chosen = nullptr;
    FieldListPair *pair = nullptr;
};

void TestFieldListPair::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestFieldListPair::init()
{
    window = std::make_unique<QWidget>();
    available = new QListWidget(window.get());
    chosen = new QListWidget(window.get());
    pair = new FieldListPair(available, chosen, window.get());
    // Available gets "ignore_field01" as a case-only duplicate of "Ignore_Field01", and "Name" is
    // listed in both. fillSortsTheAvailableList shows the duplicate dropped, the list sorted
    // without regard to case, and Name kept in both lists.
    pair->fill({"Name", "series", "Color", "Notes", "Ignore_Field01", "ignore_field01"}, {"Name"});
    // Messages go through MessageSeam, and the tests read its asked() list instead of facing a
    // dialog.
    MessageSeam::answerWith({});
}

void TestFieldListPair::cleanup()
{
    // The seam is reset before the window is deleted, so the next test starts with no recorded
    // messages.
    MessageSeam::reset();
    window.reset();
}

QStringList TestFieldListPair::texts(const QListWidget &list) const
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result.append(list.item(i)->text());
    return result;
}

void TestFieldListPair::fillSortsTheAvailableList()
{
    // The lowercase "series" sorts last, so the order ignores case.
    QCOMPARE(texts(*available), QStringList({"Color", "Ignore_Field01", "Name", "Notes", "series"}));
    QCOMPARE(texts(*chosen), QStringList({"Name"}));
    QCOMPARE(pair->chosenEntries(), QStringList({"Name"}));
}

void TestFieldListPair::addIfAbsent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("expected");

    // A true return means the text was added. Unsorted adds go at the end, and sorted adds go to
    // their case-insensitive place. "d" matches the existing "D", so nothing is added and false
    // comes back.
    QTest::newRow("at the end") << "Apple" << false << QStringList{"b", "D", "Apple"};
    QTest::newRow("at its place") << "c" << true << QStringList{"b", "c", "D"};
    QTest::newRow("first") << "Apple" << true << QStringList{"Apple", "b", "D"};
    QTest::newRow("same text in another case") << "d" << true << QStringList{"b", "D"};
}

void TestFieldListPair::addIfAbsent()
{
    QFETCH(QString, text);
    QFETCH(bool, sorted);
    QFETCH(QStringList, expected);
    QListWidget list;
    list.addItems({"b", "D"});
    QCOMPARE(FieldListPair::addIfAbsent(&list, text, sorted), expected.size() == 3);
    QCOMPARE(texts(list), expected);
}

void TestFieldListPair::chooseAndGiveBack()
{
    // Row 4 of the sorted available list is "series".
    available->setCurrentRow(4); // series
    pair->choose();
    available->setCurrentRow(0); // Color
    pair->choose();
    QCOMPARE(texts(*chosen), QStringList({"Name", "series", "Color"}));
    // Chosen entries leave the available list, Name aside, and no available item stays current
    // after choosing.
    QCOMPARE(texts(*available), QStringList({"Ignore_Field01", "Name", "Notes"}));
    QVERIFY(!available->currentItem());

    chosen->setCurrentRow(1);
    pair->giveBack();
    QCOMPARE(texts(*chosen), QStringList({"Name", "Color"}));
    // The entry given back returns to its sorted place in the available list.
    QCOMPARE(texts(*available), QStringList({"Ignore_Field01", "Name", "Notes", "series"}));
    QVERIFY(MessageSeam::asked().isEmpty());
}

// The Name entry stands in both lists: it never leaves the chosen list, and choosing it again
// changes nothing.
void TestFieldListPair::nameStaysChosen()
{
    chosen->setCurrentRow(0);
    pair->giveBack();
    QCOMPARE(texts(*chosen), QStringList({"Name"}));
    // Row 2 is "Name", which is already chosen, so choosing it adds no second copy.
    available->setCurrentRow(2);
    pair->choose();
    QCOMPARE(texts(*chosen), QStringList({"Name"}));
    QCOMPARE(available->count(), 5);
}

void TestFieldListPair::withoutSelection_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow(">>") << 0;
    QTest::newRow("<<") << 1;
    QTest::newRow("up") << 2;
    QTest::newRow("down") << 3;
}

void TestFieldListPair::withoutSelection()
{
    QFETCH(int, operation);
    // The window must be shown and exposed for the focus check at the end to mean anything.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    chosen->setCurrentRow(-1);
    available->setCurrentRow(-1);
    const QStringList before = texts(*chosen);
    switch (operation) {
    case 0:
        pair->choose();
        break;
    case 1:
        pair->giveBack();
        break;
    case 2:
        pair->moveUp();
        break;
    default:
        pair->moveDown();
    }
    // Without a selection, each operation shows exactly one information message and leaves the
    // chosen list unchanged. Focus moves to the list that lacked a selection: available for
    // choose, chosen for the others.
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("You must select an item in the list!"));
    QCOMPARE(texts(*chosen), before);
    QCOMPARE(QApplication::focusWidget(), operation == 0 ? available : chosen);
}

void TestFieldListPair::reorder()
{
    // The available list is empty, so only the chosen order is under test.
    pair->fill({}, {"A", "B", "C"});
    chosen->setCurrentRow(0);
    // Moving up from the top row changes nothing and shows no message.
    pair->moveUp();
    QCOMPARE(pair->chosenEntries(), QStringList({"A", "B", "C"}));
    pair->moveDown();
    QCOMPARE(pair->chosenEntries(), QStringList({"B", "A", "C"}));
    // The moved entry stays current, so repeated moves carry the same entry.
    QCOMPARE(chosen->currentItem()->text(), QStringLiteral("A"));
    pair->moveDown();
    // A second move down at the bottom row leaves the order as it is.
    pair->moveDown();
    QCOMPARE(pair->chosenEntries(), QStringList({"B", "C", "A"}));
    QVERIFY(chosen->currentItem()->isSelected());
    pair->moveUp();
    QCOMPARE(pair->chosenEntries(), QStringList({"B", "A", "C"}));
    QVERIFY(MessageSeam::asked().isEmpty());
}

// Whatever list an entry is dropped on, one dragged out of the available list is chosen, and any
// other drop gives the chosen list's selected entry back.
void TestFieldListPair::drops()
{
    // acceptsDrag takes the available list and also a null source.
    QVERIFY(FieldListPair::acceptsDrag(available) && FieldListPair::acceptsDrag(nullptr));
    available->setCurrentRow(0);
    // A drop whose source is the available list chooses its current entry, "Color".
    pair->drop(available);
    QCOMPARE(texts(*chosen), QStringList({"Name", "Color"}));
    chosen->setCurrentRow(1);
    // A drop from the chosen list gives its current entry, "Color", back.
    pair->drop(chosen);
    QCOMPARE(texts(*chosen), QStringList({"Name"}));
    available->setCurrentRow(0);
    chosen->setCurrentRow(-1);
    // With a null source, the give-back path runs even though the available list has a current
    // row. Nothing is selected in the chosen list, so one message is shown.
    pair->drop(nullptr);
    QCOMPARE(MessageSeam::asked().size(), 1);
}

void TestFieldListPair::dropEventsOnTheLists()
{
    available->setCurrentRow(4); // series
    pair->choose();
    chosen->setCurrentRow(1);
    QMimeData data;
    // The enter event on the available list's viewport must be accepted, with the copy action.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(available->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    // The event has no drag source, so the drop gives back the chosen list's current row 1,
    // "series".
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(available->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(texts(*chosen), QStringList({"Name"}));
    QVERIFY(texts(*available).contains(QStringLiteral("series")));
}

QTEST_MAIN(TestFieldListPair)
#include "TestFieldListPair.moc"
