// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionDeleter.h"
#include "common/DatabaseSnapshot.h"
#include "common/StatementTrace.h"
#include "common/TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

// Tests for CollectionDeleter::remove and hasItems. They use a database with Figurines, Plates and
// Stamps, each with 46 field setup rows. Stamps holds one item, and Plates has one remembered list
// value. Each test checks the DeleteResult outcome and message, the rows left behind, and that the
// borrowed tables and query are reset.
class TestCollectionDeleter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup() { db.reset(); }
    void deletesEmptyCollectionOnly();
    void refusesCollectionWithItems_data();
    void refusesCollectionWithItems();
    void refusesWhenItemsCannotBeCounted();
    void unknownCollection();
    void storeFailureChangesNothing_data();
    void storeFailureChangesNothing();
    void checkRunsInTheWritingTransaction();

private:
    int count(const QString &sql);
    void exec(const QString &sql);
    void verifyBorrowedObjectsReset();
    std::unique_ptr<TestDatabase> db;
};

void TestCollectionDeleter::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Figurines"));
    db->addCollection(QStringLiteral("Plates"));
    db->addCollection(QStringLiteral("Stamps"));
    // Stamps has an item, so the other collections are the only ones remove can actually delete.
    db->addItem(QStringLiteral("Stamps"), {{"Name", "Penny Black"}});
    // This list value for Plates is used to show that delete leaves the Lists table alone.
    exec("INSERT INTO Lists (Collection, DataFieldNumber, \"Values\") VALUES ('Plates', 1, 'Blue Willow')");
}

int TestCollectionDeleter::count(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    if (!q.exec(sql) || !q.next())
        qFatal("%s", qPrintable(sql));
    return q.value(0).toInt();
}

void TestCollectionDeleter::exec(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// remove works through the data module's FieldSetupQuery, CollectionsTable and CollTypesTable.
// After any outcome, all three must be closed and without a filter, and the query must also be
// unprepared.
void TestCollectionDeleter::verifyBorrowedObjectsReset()
{
    TDataModule1 &dm = db->dm();
    QVERIFY(!dm.FieldSetupQuery->isOpen());
    QVERIFY(!dm.FieldSetupQuery->isPrepared());
    for (Table *t : {dm.CollectionsTable.get(), dm.CollTypesTable.get()}) {
        QVERIFY(!t->isOpen());
        QVERIFY(t->filter().isEmpty());
        QVERIFY(!t->filtered());
    }
}

void TestCollectionDeleter::deletesEmptyCollectionOnly()
{
    // Plates has no items, so it is deleted. The message is empty on success.
    const DeleteResult r = CollectionDeleter::remove(db->dm(), QStringLiteral("Plates"));
    QCOMPARE(r.outcome, DeleteResult::Outcome::Deleted);
    QVERIFY(r.message.isEmpty());
    QCOMPARE(count("SELECT count(*) FROM CollectionType WHERE CollectionName = 'Plates'"), 0);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 0);
    // Only the Plates collection row is gone, and the two other setups keep all 46 rows each.
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 2);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Figurines'"), 46);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Stamps'"), 46);
    // The remembered values stay for a collection created later under the same name.
    QCOMPARE(count("SELECT count(*) FROM Lists WHERE Collection = 'Plates'"), 1);
    verifyBorrowedObjectsReset();
}

void TestCollectionDeleter::refusesCollectionWithItems_data()
{
    QTest::addColumn<QString>("itemCollection");
    QTest::newRow("same spelling") << "Plates";
    // An item filed under PLATES still counts as belonging to Plates, because item lookup ignores
    // letter case.
    QTest::newRow("other letter case") << "PLATES";
}

void TestCollectionDeleter::refusesCollectionWithItems()
{
    QFETCH(QString, itemCollection);
    db->addItem(itemCollection, {{"Name", "Willow plate"}});
    // hasItems has to agree with the check that remove makes.
    QVERIFY(CollectionDeleter::hasItems(db->dm(), QStringLiteral("Plates")));
    const DeleteResult r = CollectionDeleter::remove(db->dm(), QStringLiteral("Plates"));
    QCOMPARE(r.outcome, DeleteResult::Outcome::HasItems);
    QCOMPARE(r.message, QStringLiteral("Cannot delete Plates\n\nThe collection contains items"));
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 3);
    // All three setups remain whole.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 3 * 46);
    verifyBorrowedObjectsReset();
}

void TestCollectionDeleter::refusesWhenItemsCannotBeCounted()
{
    // With the item table renamed, counting items fails. remove then reports Failed and deletes
    // nothing, rather than taking the failed count as an empty collection.
    exec("ALTER TABLE Collection RENAME TO Elsewhere");
    const DeleteResult r = CollectionDeleter::remove(db->dm(), QStringLiteral("Plates"));
    QCOMPARE(r.outcome, DeleteResult::Outcome::Failed);
    QVERIFY2(r.message.startsWith(QStringLiteral("Could not find out whether the collection Plates holds items")),
             qPrintable(r.message));
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 3);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 3 * 46);
    verifyBorrowedObjectsReset();
}

void TestCollectionDeleter::unknownCollection()
{
    // The outcome is Failed, not Deleted, even though there is nothing to delete.
    const DeleteResult r = CollectionDeleter::remove(db->dm(), QStringLiteral("Coins"));
    QCOMPARE(r.outcome, DeleteResult::Outcome::Failed);
    QVERIFY2(r.message.contains(QStringLiteral("no collection named Coins")), qPrintable(r.message));
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 3 * 46);
    verifyBorrowedObjectsReset();
}

// The row names give the order: the collection row is deleted before the field rows. The AFTER
// rows abort once a row is gone, so the rollback has to restore it.
void TestCollectionDeleter::storeFailureChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("collection row") << "BEFORE DELETE ON CollectionType";
    QTest::newRow("field setup rows, after the collection row") << "BEFORE DELETE ON FieldSetup";
    QTest::newRow("collection row, once deleted") << "AFTER DELETE ON CollectionType";
    QTest::newRow("field setup row 45, once deleted") << "AFTER DELETE ON FieldSetup WHEN OLD.DataFieldNumber = 45";
}

void TestCollectionDeleter::storeFailureChangesNothing()
{
    QFETCH(QString, trigger);
    exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    const QStringList before = DatabaseSnapshot::of(db->dm().database());
    const DeleteResult r = CollectionDeleter::remove(db->dm(), QStringLiteral("Plates"));
    QCOMPARE(r.outcome, DeleteResult::Outcome::Failed);
    // The whole database must match the snapshot.
    QCOMPARE(DatabaseSnapshot::of(db->dm().database()), before);
    QVERIFY2(r.message.contains(QStringLiteral("disk is full")), qPrintable(r.message));
    QCOMPARE(count("SELECT count(*) FROM CollectionType WHERE CollectionName = 'Plates'"), 1);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 46);
    verifyBorrowedObjectsReset();
}

// The check for items runs after the transaction has taken the write lock, so no item can come in
// between the check and the delete.
void TestCollectionDeleter::checkRunsInTheWritingTransaction()
{
    // The trace collects statements in the order they run on the connection.
    StatementTrace trace(db->dm().database());
    QCOMPARE(CollectionDeleter::remove(db->dm(), QStringLiteral("Plates")).outcome, DeleteResult::Outcome::Deleted);
    const QStringList &run = trace.statements();
    const int begin = trace.find(QStringLiteral("BEGIN IMMEDIATE"));
    int check = -1;
    for (int i = 0; i < run.size() && check < 0; ++i)
        if (run[i].startsWith(QStringLiteral("SELECT")) && run[i].contains(QStringLiteral("FROM \"Collection\" ")))
            check = i;
    const int write = trace.find(QStringLiteral("DELETE"));
    const int commit = trace.find(QStringLiteral("COMMIT"));
    // BEGIN IMMEDIATE must exist, and the item check must come after it and before the first
    // DELETE, which in turn comes before COMMIT.
    QVERIFY2(begin >= 0 && begin < check && check < write && write < commit, qPrintable(run.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestCollectionDeleter)
#include "TestCollectionDeleter.moc"
