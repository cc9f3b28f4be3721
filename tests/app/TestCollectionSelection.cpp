// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CollectionSelection.h"

#include <QTest>

// Checks how CollectionSelection::defaultIndex picks the starting row from the collection names
// and the stored default collection.
class TestCollectionSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void defaultIndex_data();
    void defaultIndex();
};

void TestCollectionSelection::initTestCase()
{
    // A fixed locale keeps any locale-dependent comparison the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCollectionSelection::defaultIndex_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultCollection");
    QTest::addColumn<int>("index");
    const QStringList names{"Coins", "Dolls", "Stamps"};
    // An empty default means the first collection, index 0. A named default must match exactly,
    // case included, or gives -1.
    QTest::newRow("empty option takes the first") << names << "" << 0;
    QTest::newRow("option names a collection") << names << "Dolls" << 1;
    QTest::newRow("option names no collection") << names << "Toys" << -1;
    QTest::newRow("option differs in case") << names << "dolls" << -1;
    // With no collections every default gives -1, even the empty one that would otherwise mean the
    // first.
    QTest::newRow("no collections") << QStringList() << "" << -1;
    QTest::newRow("no collections, option set") << QStringList() << "Coins" << -1;
}

void TestCollectionSelection::defaultIndex()
{
    QFETCH(QStringList, names);
    QFETCH(QString, defaultCollection);
    QFETCH(int, index);
    QCOMPARE(CollectionSelection::defaultIndex(names, defaultCollection), index);
}

QTEST_GUILESS_MAIN(TestCollectionSelection)
#include "TestCollectionSelection.moc"
