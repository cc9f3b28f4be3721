// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"

#include <QSqlQuery>
#include <QTest>
#include <optional>
#include <sqlite3.h>

// Transactions on one database file shared by two connections, as the program and curiodex-cli share it.
class TestScopedTransaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outermostTakesWriteLockAtStart();
    void innerOnesAreSavepoints();

private:
    static QStringList collections(TDataModule1 &dm);
};

// Returns the names in CollectionType in sorted order, read through the given module's own
// connection.
QStringList TestScopedTransaction::collections(TDataModule1 &dm)
{
    QStringList names;
    QSqlQuery q(dm.database());
    q.exec(QStringLiteral("SELECT CollectionName FROM CollectionType ORDER BY CollectionName"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

// While one connection's transaction is open, even before it writes, another connection can
// neither start one nor write: it waits for the busy database, then says plainly that it is busy.
void TestScopedTransaction::outermostTakesWriteLockAtStart()
{
    // Two modules on the same directory give two connections to one database file.
    TestDatabase first;
    TDataModule1 second(first.dir.path());
    QString error;
    QVERIFY2(second.open(&error), qPrintable(error));
    // The wait is a few seconds; the test does not need them.
    sqlite3_busy_timeout(SqliteStatement::handle(second.database()), 50);

    // Held in an optional so it can be committed and then destroyed before the second connection
    // starts its own transaction.
    std::optional<ScopedTransaction> holding;
    holding.emplace(first.dm().database());
    // So far the first transaction has only read, yet the second connection is still refused
    // below.
    QCOMPARE(collections(first.dm()), QStringList()); // a read before the write
    try {
        // Starting a transaction on the second connection must throw StoreError saying the
        // database is busy.
        ScopedTransaction refused(second.database());
        QFAIL("a second transaction started while the first was open");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("the database is busy")), qPrintable(e.text()));
    }
    // An insert through a Table on the second connection, outside any transaction, is refused in
    // the same way.
    Table &types = *second.CollTypesTable;
    types.open();
    try {
        types.insertRecord({QStringLiteral("Cups")});
        QFAIL("a write went through while the first transaction was open");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("the database is busy")), qPrintable(e.text()));
    }
    // types is reset here and opened again after the first transaction has committed.
    types.reset();
    Query &statement = *second.FieldSetupQuery;
    statement.setSql({QStringLiteral("Delete From FieldSetup")});
    try {
        // A statement run with execSql outside a transaction is refused as busy too.
        statement.execSql();
        QFAIL("a statement wrote while the first transaction was open");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("the database is busy")), qPrintable(e.text()));
    }
    statement.reset();

    // The first connection writes inside its own transaction, commits, and the optional then
    // destroys it.
    Table &mine = *first.dm().CollTypesTable;
    mine.open();
    mine.insertRecord({QStringLiteral("Mugs")});
    mine.reset();
    holding->commit();
    holding.reset();

    // Once the first transaction is gone, the second connection can start its own and write.
    ScopedTransaction after(second.database());
    types.open();
    types.insertRecord({QStringLiteral("Cups")});
    types.reset();
    after.commit();
    // Read through the first connection, the rows from both connections are present in name order.
    QCOMPARE(collections(first.dm()), QStringList({"Cups", "Mugs"}));
}

// Nested ScopedTransaction objects on one connection act as savepoints: an inner one left
// uncommitted takes back only its own insert, while the outer one carries on.
void TestScopedTransaction::innerOnesAreSavepoints()
{
    TestDatabase db;
    Table &types = *db.dm().CollTypesTable;
    {
        ScopedTransaction outer(db.dm().database());
        types.open();
        types.insertRecord({QStringLiteral("Kept")});
        {
            ScopedTransaction inner(db.dm().database());
            types.insertRecord({QStringLiteral("Taken back")});
        }
        {
            ScopedTransaction inner(db.dm().database());
            types.insertRecord({QStringLiteral("Also kept")});
            inner.commit();
        }
        types.reset();
        outer.commit();
    }
    {
        // An outer transaction destroyed without commit discards its insert.
        ScopedTransaction outer(db.dm().database());
        types.open();
        types.insertRecord({QStringLiteral("Never committed")});
        types.reset();
    }
    // In sorted order, Also kept comes before Kept. Taken back and Never committed are absent.
    QCOMPARE(collections(db.dm()), QStringList({"Also kept", "Kept"}));
}

QTEST_GUILESS_MAIN(TestScopedTransaction)
#include "TestScopedTransaction.moc"
