// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/RollbackJournalScope.h"
#include "store/SqliteStatement.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include <optional>

// A bulk write that brings more than the database holds goes through a rollback journal, when the
// connection has the file to itself, and the write-ahead log comes back after it.
class TestRollbackJournalScope : public QObject
{
    Q_OBJECT

public:
    // Where the scope is created: with nothing else open, while a second TDataModule1 has the same
    // file open, or inside an outer ScopedTransaction that is already open.
    enum class Around { Nothing, OtherConnection, Transaction };
    Q_ENUM(Around)

private Q_SLOTS:
    void journalForTheWrite_data();
    void journalForTheWrite();
};

namespace {

QString journalMode(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() ? q.value(0).toString() : QString();
}

// Returns -1 when the query fails, so a failure is not mistaken for an empty table.
int collectionCount(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM CollectionType")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

void TestRollbackJournalScope::journalForTheWrite_data()
{
    QTest::addColumn<qint64>("incoming"); // in units of the database's size
    QTest::addColumn<Around>("around");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("journal");

    // Only the first two rows expect the journal: twice the database's size, with no other
    // connection and no outer transaction. The second row checks that wal also returns after a
    // rollback.
    QTest::newRow("more than the database, committed") << qint64(2) << Around::Nothing << true << true;
    QTest::newRow("more than the database, taken back") << qint64(2) << Around::Nothing << false << true;
    QTest::newRow("less than the database") << qint64(0) << Around::Nothing << true << false;
    QTest::newRow("another connection has the file open") << qint64(2) << Around::OtherConnection << true << false;
    QTest::newRow("inside a transaction") << qint64(2) << Around::Transaction << true << false;
}

void TestRollbackJournalScope::journalForTheWrite()
{
    QFETCH(qint64, incoming);
    QFETCH(Around, around);
    QFETCH(bool, commit);
    QFETCH(bool, journal);

    TestDatabase db;
    QVERIFY(db.opened);
    const QSqlDatabase connection = db.dm().database();
    QCOMPARE(journalMode(connection), QStringLiteral("wal"));
    const QString file = db.dm().databasePath();
    // The size is the main file plus its -wal file. With incoming 2, the scope is told that twice
    // this size will arrive.
    const qint64 size = QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size();

    std::optional<TDataModule1> other;
    if (around == Around::OtherConnection) {
        // A second connection on the same directory stays open across the scope, and the scope is
        // expected to stay inactive.
        other.emplace(db.dir.path());
        QString error;
        QVERIFY2(other->open(&error), qPrintable(error));
    }
    std::optional<ScopedTransaction> outer;
    if (around == Around::Transaction)
        outer.emplace(connection);
    {
        // The transaction below is built after the scope and destroyed before it, so the mode goes
        // back to wal only after the transaction ends, whether committed or not.
        RollbackJournalScope scope(connection, incoming * size);
        QCOMPARE(scope.active(), journal);
        QCOMPARE(journalMode(connection), journal ? QStringLiteral("delete") : QStringLiteral("wal"));
        ScopedTransaction transaction(connection);
        db.addCollection(QStringLiteral("Mugs"));
        // Without commit, the transaction is rolled back when the block ends, and the collection
        // added here is gone.
        if (commit)
            transaction.commit();
    }
    // The outer transaction commits only after the scope has been destroyed.
    if (outer)
        outer->commit();
    QCOMPARE(journalMode(connection), QStringLiteral("wal"));
    // No rollback journal file is left behind in any of the cases.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
    QCOMPARE(collectionCount(connection), commit ? 1 : 0);
    // The second connection also sees the committed collection.
    if (other)
        QCOMPARE(collectionCount(other->database()), 1);
}

QTEST_GUILESS_MAIN(TestRollbackJournalScope)
#include "TestRollbackJournalScope.moc"
