// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/BorrowedTable.h"
#include "store/StoreError.h"

#include <QTest>

// Checks that BorrowedTable undoes every setting a borrower puts on the shared items table, and
// that release keeps them.
class TestBorrowedTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { db.reset(); }
    void givenBackOnEveryPath_data();
    void givenBackOnEveryPath();
    void releaseLeavesTableAlone();

private:
    std::unique_ptr<TestDatabase> db;
};

void TestBorrowedTable::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // Two Dolls items and one Stamps item: the Dolls filter sees 2, the whole table 3.
    db->addItem(QStringLiteral("Dolls"), {{"Name", "Anna"}});
    db->addItem(QStringLiteral("Dolls"), {{"Name", "Bea"}});
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Penny Black"}});
}

void TestBorrowedTable::givenBackOnEveryPath_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("end of scope") << "scope";
    QTest::newRow("store error") << "throw";
    QTest::newRow("given back early") << "early";
}

void TestBorrowedTable::givenBackOnEveryPath()
{
    QFETCH(QString, ending);
    Table &items = *db->dm().CollectionsTable;
    int hookCalls = 0;
    // The lambda sets an index, a filter, two hooks and an unposted insert, and the hand-back must
    // undo each of them.
    auto borrow = [&] {
        BorrowedTable t(items);
        t->setIndexName(QStringLiteral("Name"));
        t->setFilter(QStringLiteral("Collection = 'Dolls'"));
        t->setFiltered(true);
        t->setAfterPost([&] { ++hookCalls; });
        t->setAfterDelete([&] { ++hookCalls; });
        t->open();
        QCOMPARE(t->recordCount(), 2);
        t->insert(); // a row never posted
        t->setFieldText(QStringLiteral("Name"), QStringLiteral("Half-typed"));
        if (ending == u"throw")
            throw StoreError(QStringLiteral("refused"));
        if (ending == u"early") {
            t.giveBack();
            QVERIFY(!items.isOpen());
            t.giveBack(); // a second time changes nothing
        }
    };
    if (ending == u"throw")
        QVERIFY_THROWS_EXCEPTION(StoreError, borrow());
    else
        borrow();

    // The table was mid-insert, and handing it back leaves it fully inactive rather than just
    // closed.
    QCOMPARE(items.state(), Table::State::Inactive);
    QVERIFY(!items.filtered());
    QCOMPARE(items.filter(), QString());
    QCOMPARE(items.indexName(), QString());
    // The unsaved row is gone, every item is seen again, and the hooks no longer run.
    items.open();
    QCOMPARE(items.recordCount(), 3);
    items.first();
    items.edit();
    items.setFieldText(QStringLiteral("Name"), QStringLiteral("Anne"));
    items.post();
    // Both a post and a delete run, so each hook would have counted once had it stayed attached.
    items.remove();
    QCOMPARE(hookCalls, 0);
    items.close();
}

void TestBorrowedTable::releaseLeavesTableAlone()
{
    Table &items = *db->dm().CollectionsTable;
    {
        BorrowedTable t(items);
        t->setFilter(QStringLiteral("Collection = 'Stamps'"));
        t->setFiltered(true);
        t->open();
        // release ends the borrow without undoing anything: the table stays open and stays
        // filtered.
        t.release();
    }
    QVERIFY(items.isOpen());
    QCOMPARE(items.recordCount(), 1);
    // Cleaned up by hand, because the released borrow no longer does it.
    items.reset();
}

QTEST_GUILESS_MAIN(TestBorrowedTable)
#include "TestBorrowedTable.moc"
