// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CollectionSelector.h"
#include "widgets/DropDownProbe.h"

#include <QAbstractItemView>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

// Exercises CollectionSelector: case-blind, reader-order sorting; adding, removing and selecting
// by name without signals; type-ahead that does signal; and the drop-down's row count in every
// style this build can create.
class TestCollectionSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void setCollectionsSortsAndSelectsNone();
    void sortsAsPeopleRead();
    void addKeepsOrderAndSelection_data();
    void addKeepsOrderAndSelection();
    void remove_data();
    void remove();
    void selectCollection_data();
    void selectCollection();
    void typedLetterChoosesAndTells();
    void typingInTheOpenList();
    void dropsDownItsRowsInEveryStyle_data();
    void dropsDownItsRowsInEveryStyle();
};

namespace {
// Unsorted and mixed in case; the selector orders them coins, Dolls, Stamps, ignoring case.
const QStringList Names{"Stamps", "coins", "Dolls"};
}

void TestCollectionSelector::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCollectionSelector::setCollectionsSortsAndSelectsNone()
{
    // 14 is the number of rows the drop-down shows, read back as maxVisibleItems.
    CollectionSelector selector(14);
    QSignalSpy told(&selector, &CollectionSelector::selectionChanged);
    selector.setCollections(Names);
    QCOMPARE(selector.collections(), QStringList({"coins", "Dolls", "Stamps"}));
    QCOMPARE(selector.currentIndex(), -1);
    QCOMPARE(selector.selectedCollection(), QString());
    QCOMPARE(selector.maxVisibleItems(), 14);
    // Filling the list selects nothing and emits no selectionChanged.
    QCOMPARE(told.count(), 0);
}

void TestCollectionSelector::sortsAsPeopleRead()
{
    CollectionSelector selector(14);
    // É sorts among the E's: Eagles, Émile's Bottles, then Zoe's Toys. Raw code points would put
    // it after Z.
    selector.setCollections({"Zoe's Toys", QString::fromUtf8("Émile's Bottles"), "Eagles"});
    QCOMPARE(selector.collections(), QStringList({"Eagles", QString::fromUtf8("Émile's Bottles"), "Zoe's Toys"}));
    // An added name takes its place in the same order, here Éclairs between Eagles and Émile's
    // Bottles.
    selector.addCollection(QString::fromUtf8("Éclairs"));
    QCOMPARE(selector.collections(),
             QStringList({"Eagles", QString::fromUtf8("Éclairs"), QString::fromUtf8("Émile's Bottles"), "Zoe's Toys"}));
}

void TestCollectionSelector::addKeepsOrderAndSelection_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    // Each row checks where the name goes and that the selection, kept by name, survives the shift
    // of indexes: adding Autographs moves Dolls from row 1 to row 2.
    QTest::newRow("before the selected one") << Names << "Dolls"
                                             << "Autographs" << QStringList{"Autographs", "coins", "Dolls", "Stamps"};
    QTest::newRow("after the selected one") << Names << "coins"
                                            << "Toys" << QStringList{"coins", "Dolls", "Stamps", "Toys"};
    QTest::newRow("none selected stays none") << Names << ""
                                              << "Cards" << QStringList{"Cards", "coins", "Dolls", "Stamps"};
    // Adding to an empty list must not select its only entry.
    QTest::newRow("into an empty list selects nothing") << QStringList() << ""
                                                        << "Coins" << QStringList{"Coins"};
}

void TestCollectionSelector::addKeepsOrderAndSelection()
{
    QFETCH(QStringList, names);
    QFETCH(QString, selected);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    CollectionSelector selector(14);
    selector.setCollections(names);
    selector.selectCollection(selected);
    // The spy starts after setup, so only addCollection's signals are counted, and there must be
    // none.
    QSignalSpy told(&selector, &CollectionSelector::selectionChanged);
    selector.addCollection(added);
    QCOMPARE(selector.collections(), after);
    QCOMPARE(selector.selectedCollection(), selected);
    QCOMPARE(told.count(), 0);
}

void TestCollectionSelector::remove_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("wasSelected");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("another one") << "Stamps"
                                 << "coins" << false << "Stamps";
    // removeCollection gives true only when the removed name was the selected one, which leaves
    // nothing selected.
    QTest::newRow("the selected one") << "Dolls"
                                      << "Dolls" << true << "";
    // An unknown name changes nothing and gives false.
    QTest::newRow("unknown name") << "Dolls"
                                  << "Toys" << false << "Dolls";
}

void TestCollectionSelector::remove()
{
    QFETCH(QString, selected);
    QFETCH(QString, removed);
    QFETCH(bool, wasSelected);
    QFETCH(QString, selectedAfter);
    CollectionSelector selector(14);
    selector.setCollections(Names);
    selector.selectCollection(selected);
    QCOMPARE(selector.removeCollection(removed), wasSelected);
    QVERIFY(!selector.collections().contains(removed));
    QCOMPARE(selector.selectedCollection(), selectedAfter);
}

void TestCollectionSelector::selectCollection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("equal") << "Stamps" << 2;
    // Matching is exact: another case, an unknown name or an empty name clears the selection from
    // row 0 to -1.
    QTest::newRow("other case is not equal") << "stamps" << -1;
    QTest::newRow("unknown") << "Toys" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCollectionSelector::selectCollection()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    CollectionSelector selector(14);
    selector.setCollections(Names);
    selector.selectIndex(0);
    // Programmatic selection is silent even when it changes the row.
    QSignalSpy told(&selector, &CollectionSelector::selectionChanged);
    selector.selectCollection(name);
    QCOMPARE(selector.currentIndex(), index);
    QCOMPARE(told.count(), 0);
}

void TestCollectionSelector::typedLetterChoosesAndTells()
{
    CollectionSelector selector(14);
    selector.setCollections(Names);
    QSignalSpy told(&selector, &CollectionSelector::selectionChanged);
    // A typed letter, unlike selection from code, selects Dolls and emits selectionChanged once.
    QTest::keyClick(&selector, Qt::Key_D);
    QCOMPARE(selector.selectedCollection(), QStringLiteral("Dolls"));
    QCOMPARE(told.count(), 1);
}

void TestCollectionSelector::typingInTheOpenList()
{
    CollectionSelector selector(14);
    selector.setCollections(Names);
    selector.show();
    // With the popup open, keys go to its view. "S" moves the current row to 2, which is Stamps in
    // sorted order.
    selector.showPopup();
    QTest::keyClick(selector.view(), Qt::Key_S);
    QCOMPARE(selector.view()->currentIndex().row(), 2);
    // Closed so the popup does not outlast the test function.
    selector.hidePopup();
}

void TestCollectionSelector::dropsDownItsRowsInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    // One data row per style that this Qt build can create.
    for (const QString &style : QStyleFactory::keys())
        QTest::newRow(qPrintable(style)) << style;
}

// Some styles drop a list down as a menu of every entry; the selector's list scrolls through its
// rows in all of them, from the first time it drops down.
void TestCollectionSelector::dropsDownItsRowsInEveryStyle()
{
    QFETCH(QString, style);
    // The application style stays changed for later rows, so every row sets its own.
    QApplication::setStyle(QStyleFactory::create(style));
    QStringList names;
    // Thirty zero-padded names, Collection 00 to Collection 29, sort in number order and are more
    // than the 14 visible rows.
    for (int n = 0; n < 30; ++n)
        names.append(QStringLiteral("Collection %1").arg(n, 2, 10, QLatin1Char('0')));
    CollectionSelector selector(14);
    selector.setCollections(names);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QCOMPARE(visibleDropDownRows(&selector), 14);
    // Asked a second time, so a later drop-down must show the same 14 rows as the first.
    QCOMPARE(visibleDropDownRows(&selector), 14);
}

// The full GUI main is used because the selector is a widget that is shown.
QTEST_MAIN(TestCollectionSelector)
#include "TestCollectionSelector.moc"
