// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/BorrowedQuery.h"
#include "store/StoreError.h"

#include <QTest>

// Checks that a BorrowedQuery hands the shared query back closed, unprepared and without SQL,
// however the borrow ends.
class TestBorrowedQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { db.reset(); }
    void givenBackOnEveryPath_data();
    void givenBackOnEveryPath();

private:
    std::unique_ptr<TestDatabase> db;
};

void TestBorrowedQuery::init()
{
    // Each row gets a new database, so a query left open by one row cannot mask a failure in the
    // next.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Dolls"));
}

void TestBorrowedQuery::givenBackOnEveryPath_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("end of scope") << "scope";
    QTest::newRow("store error") << "throw";
    QTest::newRow("given back early") << "early";
}

void TestBorrowedQuery::givenBackOnEveryPath()
{
    QFETCH(QString, ending);
    // This is a reference to the shared FieldSetupQuery, so whatever the borrow leaves behind is
    // visible here.
    Query &query = *db->dm().FieldSetupQuery;
    auto borrow = [&] {
        BorrowedQuery q(query);
        q->setSql({QStringLiteral("Select * From FieldSetup"), QStringLiteral("Where Collection = :CollectionName")});
        q->prepare();
        q->setParamText(QStringLiteral("CollectionName"), QStringLiteral("Dolls"));
        q->open();
        // A QVERIFY inside the lambda returns only from the lambda, but the failure is still
        // recorded.
        QVERIFY(!q->eof());
        if (ending == u"throw")
            q->setParamText(QStringLiteral("RetailPrice"), QStringLiteral("ten")); // not an amount: throws
        if (ending == u"early") {
            // The query must be closed as soon as giveBack returns, before the lambda's scope
            // ends.
            q.giveBack();
            QVERIFY(!query.isOpen());
        }
    };
    // The StoreError must leave the lambda, so the borrow is unwound by the exception rather than
    // by a normal return.
    if (ending == u"throw")
        QVERIFY_THROWS_EXCEPTION(StoreError, borrow());
    else
        borrow();

    QVERIFY(!query.isOpen());
    QVERIFY(!query.isPrepared());
    QVERIFY(query.sql().isEmpty());
    // The next borrower finds it ready for its own statement.
    BorrowedQuery next(query);
    next->setSql({QStringLiteral("Select count(*) As N From FieldSetup")});
    next->open();
    // The new statement runs on the same query without any parameter or condition left over from
    // the previous borrower.
    QCOMPARE(next->fieldInt(QStringLiteral("N")), 46);
}

QTEST_GUILESS_MAIN(TestBorrowedQuery)
#include "TestBorrowedQuery.moc"
