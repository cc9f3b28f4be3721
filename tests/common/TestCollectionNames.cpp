// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CollectionNames.h"
#include "common/TestDatabase.h"

#include <QTest>

class TestCollectionNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void loadNamesSorted();
    void loadNamesEmpty();
    void loadNamesLeavesTableClosed();
    void sortsAsPeopleRead_data();
    void sortsAsPeopleRead();
    void insertionIndex_data();
    void insertionIndex();
};

void TestCollectionNames::initTestCase()
{
    // Pins the default locale, so every test starts from the same default whatever the machine is
    // set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCollectionNames::loadNamesSorted()
{
    TestDatabase db;
    QVERIFY(db.opened);
    // Names are inserted in mixed case and mixed order, one with an accented first letter. load
    // must return them as the sort tests expect: case ignored, and É among the E's.
    for (const char *name : {"stamps", "Zoe's Toys", "Coins", "Émile's Bottles", "Antique Dolls", "comics"})
        db.addCollection(QString::fromUtf8(name));
    QCOMPARE(CollectionNames::load(db.dm()),
             QStringList(
                 {"Antique Dolls", "Coins", "comics", QString::fromUtf8("Émile's Bottles"), "stamps", "Zoe's Toys"}));
}

void TestCollectionNames::loadNamesEmpty()
{
    TestDatabase db;
    QVERIFY(db.opened);
    QVERIFY(CollectionNames::load(db.dm()).isEmpty());
}

void TestCollectionNames::loadNamesLeavesTableClosed()
{
    TestDatabase db;
    QVERIFY(db.opened);
    db.addCollection(QStringLiteral("Coins"));
    QCOMPARE(CollectionNames::load(db.dm()), QStringList{"Coins"});
    // load must leave CollTypesTable closed after reading.
    QVERIFY(!db.dm().CollTypesTable->isOpen());
}

void TestCollectionNames::sortsAsPeopleRead_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("accent among its letter") << QStringList{"Zebras", "Emus", QString::fromUtf8("Émile"), "Eagles"}
                                             << QStringList{"Eagles", QString::fromUtf8("Émile"), "Emus", "Zebras"};
    QTest::newRow("case ignored") << QStringList{"stamps", "Coins", "comics", "Bottles"}
                                  << QStringList{"Bottles", "Coins", "comics", "stamps"};
    // "coins" and "Coins" are equal when case is ignored. Both the given order and its reverse
    // must end with "coins" first, so the tie is broken by a fixed rule rather than by input
    // order.
    QTest::newRow("names equal but for case keep one order")
        << QStringList{"coins", "Coins"} << QStringList{"coins", "Coins"};
    // Å and Ø sort by their base letter here: Ångström comes before Apples, and Øre between Apples
    // and Zither.
    QTest::newRow("other letters of Latin script")
        << QStringList{"Zither", QString::fromUtf8("Øre coins"), QString::fromUtf8("Ångström"), "Apples"}
        << QStringList{QString::fromUtf8("Ångström"), "Apples", QString::fromUtf8("Øre coins"), "Zither"};
}

void TestCollectionNames::sortsAsPeopleRead()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    CollectionNames::sort(names);
    QCOMPARE(names, sorted);
    // Sorting again from the reversed list shows the result does not depend on the starting order.
    std::reverse(names.begin(), names.end());
    CollectionNames::sort(names);
    QCOMPARE(names, sorted);
}

void TestCollectionNames::insertionIndex_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    const QStringList names{"Coins", "Dolls", "Stamps"};
    QTest::newRow("into empty") << QStringList() << "Coins" << 0;
    QTest::newRow("first") << names << "Autographs" << 0;
    // "cups" falls after Coins and before Dolls despite its lower case, so its index is 1.
    QTest::newRow("middle, other case") << names << "cups" << 1;
    // The index may equal the list's size, which means appending at the end.
    QTest::newRow("last") << names << "Toys" << 3;
    QTest::newRow("between") << names << "Postcards" << 2;
    QTest::newRow("accented among its letter")
        << QStringList{"Dolls", "Eggs", "Zebras"} << QString::fromUtf8("Émile") << 2;
}

void TestCollectionNames::insertionIndex()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QFETCH(int, index);
    // insertionIndex gives the position the name would take in the already sorted list.
    QCOMPARE(CollectionNames::insertionIndex(names, name), index);
}

QTEST_GUILESS_MAIN(TestCollectionNames)
#include "TestCollectionNames.moc"
