// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DamagedCopy.h"
#include "common/DatabaseCheck.h"
#include "common/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

// The check of a database file: sound data passes, each planted fault gets its own sentence.
class TestDatabaseCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soundDatabasePasses();
    void plantedFaults_data();
    void plantedFaults();
    void damagedFile();
    void notOurDatabase_data();
    void notOurDatabase();
};

// A collection with one item, including a price with cents, is enough for the check to return an
// empty list, and an empty list is how the check reports that nothing is wrong.
void TestDatabaseCheck::soundDatabasePasses()
{
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}, {"RetailPrice", "12.34"}});
    QCOMPARE(DatabaseCheck::checkFile(t.dm().databasePath()), QStringList());
}

// Each row pairs one statement, run on otherwise sound data, with the one exact sentence the check
// must report for it. Removing field 7's setup row from Mugs, for example, leaves 45 of the 46
// rows that every collection needs.
void TestDatabaseCheck::plantedFaults_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("problem");

    QTest::newRow("field setup row missing")
        << "DELETE FROM FieldSetup WHERE Collection = 'Mugs' AND DataFieldNumber = 7"
        << "The collection Mugs has 45 of its 46 field setup rows.";
    // Both rows name the same missing collection, so the check counts them together into one
    // sentence ("2 item(s)") instead of reporting each item.
    QTest::newRow("item without collection")
        << "INSERT INTO Collection (Name, Collection) VALUES ('Lost', 'Plates'), ('Also', 'Plates')"
        << "2 item(s) belong to the collection \"Plates\", which does not exist.";
    QTest::newRow("list value without field")
        << "INSERT INTO Lists (Collection, DataFieldNumber, \"Values\") VALUES ('Gone', 30, 'Red')"
        << "1 list value(s) belong to field 30 of the collection \"Gone\", which does not exist.";
    // Only one item exists, so the update touches one row and the sentence counts 1 item.
    QTest::newRow("money as a fraction")
        << "UPDATE Collection SET CurrentValue = 12.5"
        << "1 item(s) hold a value in CurrentValue that is not a whole number of cents.";
    QTest::newRow("money as text") << "UPDATE Collection SET Money3 = 'ten'"
                                   << "1 item(s) hold a value in Money3 that is not a whole number of cents.";
    QTest::newRow("unknown version") << "PRAGMA user_version = 99"
                                     << "The schema version 99 is not one this version of Curiodex knows.";
    QTest::newRow("trigger") << "CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection; END"
                             << "The database holds an object that Curiodex did not make: the trigger \"Wipe\" on "
                                "Collection.";
    QTest::newRow("column of its own") << "ALTER TABLE Options ADD COLUMN Extra TEXT"
                                       << "The table Options has the column Extra, which Curiodex does not define.";
    QTest::newRow("index missing") << "DROP INDEX ItemName"
                                   << "The table Collection lacks the index ItemName.";
}

// Comparing against a one-element list proves that each planted fault yields its own sentence and
// no side effects on the other checks.
void TestDatabaseCheck::plantedFaults()
{
    QFETCH(QString, statement);
    QFETCH(QString, problem);
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    t.addItem(QStringLiteral("Mugs"), {{"Name", "Blue"}, {"RetailPrice", "12.34"}});
    // The statement runs on the module's own connection, so the fault lands in the file that
    // checkFile later reads by its path.
    QSqlQuery q(t.dm().database());
    // If the planting statement itself fails, the SQL error is printed here rather than surfacing
    // as a confusing mismatch at the comparison.
    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    QCOMPARE(DatabaseCheck::checkFile(t.dm().databasePath()), QStringList{problem});
}

// A file with damaged pages must be reported, must not be classed as foreign (isForeign is false),
// and its first sentence must mention damage.
void TestDatabaseCheck::damagedFile()
{
    TestDatabase t;
    QVERIFY(t.opened);
    t.addCollection(QStringLiteral("Mugs"));
    DamagedCopy::fill(t.dm(), QStringLiteral("Mugs"));
    const QString path = t.dir.filePath(QStringLiteral("damaged.db"));
    QVERIFY(DamagedCopy::damagedCopy(t.dm(), path));
    const QStringList problems = DatabaseCheck::checkFile(path);
    QVERIFY(!problems.isEmpty());
    QVERIFY(!DatabaseCheck::isForeign(problems));
    QVERIFY2(problems.first().contains(QLatin1String("damaged")), qPrintable(problems.join(u'\n')));
}

// The content is written to the file as it is; when otherDatabase is set, a table is then added,
// which makes the file a valid SQLite database that holds none of the program's tables.
void TestDatabaseCheck::notOurDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("otherDatabase");

    QTest::newRow("text") << QByteArray("Name,Series\nBlue,Mugs\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The file starts empty and only becomes a database when the table is created below.
    QTest::newRow("another database") << QByteArray() << true;
}

void TestDatabaseCheck::notOurDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, otherDatabase);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The inner braces destroy the QSqlDatabase handle and the query before removeDatabase runs,
    // because Qt warns that a connection is still in use if a handle outlives its removal.
    if (otherDatabase) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // A QSqlQuery built with a statement and a connection runs the statement at once, so
            // this line creates the table.
            QSqlQuery(QStringLiteral("CREATE TABLE Recipes (Name TEXT)"), db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    const QStringList problems = DatabaseCheck::checkFile(path);
    QVERIFY2(DatabaseCheck::isForeign(problems), qPrintable(problems.join(u'\n')));
    // The sentence shows the path with the platform's separators, so the expected text converts
    // the path the same way.
    QCOMPARE(problems.first(), QDir::toNativeSeparators(path) + QStringLiteral(" is not a Curiodex database."));
}

QTEST_GUILESS_MAIN(TestDatabaseCheck)
#include "TestDatabaseCheck.moc"
