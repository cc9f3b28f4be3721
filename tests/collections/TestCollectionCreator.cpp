// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionCreator.h"
#include "common/DatabaseSnapshot.h"
#include "common/StatementTrace.h"
#include "common/TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

// Tests for CollectionCreator::create. Before each test, init builds a fresh TestDatabase holding
// Figurines and Émaux with 46 field setup rows each, and cleanup drops it afterwards. Each test
// calls create with a new name, and sometimes a collection to copy. It then reads CollectionType
// and FieldSetup directly through SQL to see what was written or refused.
class TestCollectionCreator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sets the default QLocale to US English once, before any test, so every test runs under the
    // same locale whatever the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    // Destroying the database after every test means each test function starts from the state init
    // builds, and nothing one test writes reaches the next.
    void cleanup() { db.reset(); }
    void defaultSetup();
    void apostrophesAreStripped();
    void copiesSelectedCollection();
    void copyOfIncompleteSetupFillsDefaults();
    void replacesOrphanedFieldRows();
    void refusals_data();
    void refusals();
    void storeFailureWritesNothing_data();
    void storeFailureWritesNothing();
    void nameCheckRunsInTheWritingTransaction();

private:
    int count(const QString &sql);
    void exec(const QString &sql);
    void verifySharedObjectsReset();
    std::unique_ptr<TestDatabase> db;
};

// Figurines is the collection the copy tests use as their source. Émaux is there so that the
// duplicate-name checks meet an accented name.
void TestCollectionCreator::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Figurines"));
    db->addCollection(QStringLiteral("Émaux"));
}

// Returns the integer in the first column of the first row. It aborts the whole run with qFatal
// rather than using QVERIFY, because QVERIFY expands to a bare return, which cannot be used in a
// function that returns int.
int TestCollectionCreator::count(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    if (!q.exec(sql) || !q.next())
        qFatal("%s", qPrintable(sql));
    return q.value(0).toInt();
}

// A failed statement is recorded as a failure, but only this helper returns, so the calling test
// carries on with its own checks.
void TestCollectionCreator::exec(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// create works through the data module's FieldSetupQuery, FieldSetupTable and CollTypesTable,
// which the rest of the program also uses. Whether create succeeds or fails, the query must end up
// closed and unprepared, and both tables closed with no filter text and no active filter.
void TestCollectionCreator::verifySharedObjectsReset()
{
    TDataModule1 &dm = db->dm();
    QVERIFY(!dm.FieldSetupQuery->isOpen());
    QVERIFY(!dm.FieldSetupQuery->isPrepared());
    for (Table *t : {dm.FieldSetupTable.get(), dm.CollTypesTable.get()}) {
        QVERIFY(!t->isOpen());
        QVERIFY(t->filter().isEmpty());
        QVERIFY(!t->filtered());
    }
}

void TestCollectionCreator::defaultSetup()
{
    // With no collection to copy, create writes the default setup from FieldCatalogue.
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.name, QStringLiteral("Plates"));
    QCOMPARE(count("SELECT count(*) FROM CollectionType WHERE CollectionName = 'Plates'"), 1);
    QSqlQuery q(db->dm().database());
    QVERIFY(q.exec("SELECT DataFieldNumber, DataFieldLabel, LeftPosition, TopPosition, IsVisible FROM FieldSetup "
                   "WHERE Collection = 'Plates' ORDER BY DataFieldNumber"));
    int n = 0;
    // n counts the rows, and each row's DataFieldNumber must equal its position in the ordered
    // result. With 46 rows this proves the numbers run 0 to 45 with no gap and no duplicate.
    for (; q.next(); ++n) {
        QCOMPARE(q.value(0).toInt(), n);
        QCOMPARE(q.value(1).toString(), FieldCatalogue::defaultLabel(n));
        QCOMPARE(q.value(2).toInt(), FieldCatalogue::defaultLeft(n));
        QCOMPARE(q.value(3).toInt(), FieldCatalogue::defaultTop(n));
        QCOMPARE(q.value(4).toInt(), 1);
    }
    QCOMPARE(n, 46);
    // The existing Figurines setup must be left alone.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Figurines'"), 46);
    verifySharedObjectsReset();
    // Reading the new collection back through the program's own loader into the global FieldLayout
    // shows the written rows are usable, not just present.
    db->dm().LoadFieldLayout(QStringLiteral("Plates"));
    QCOMPARE(FieldLayout[45].Label, QStringLiteral("Checkbox3"));
}

void TestCollectionCreator::apostrophesAreStripped()
{
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Bob's 'Plates'"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Both apostrophes are removed but the space stays, so "Bob's 'Plates'" becomes "Bobs Plates".
    // r.name reports the stored name, and the rows are written under that name.
    QCOMPARE(r.name, QStringLiteral("Bobs Plates"));
    QCOMPARE(count("SELECT count(*) FROM CollectionType WHERE CollectionName = 'Bobs Plates'"), 1);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Bobs Plates'"), 46);
}

void TestCollectionCreator::copiesSelectedCollection()
{
    // Moves field 14 of the source away from every default value, so a copy can be told apart from
    // a fresh default setup.
    exec("UPDATE FieldSetup SET DataFieldLabel = 'Year Made', IsVisible = 0, LeftPosition = 200, TopPosition = 400 "
         "WHERE Collection = 'Figurines' AND DataFieldNumber = 14");
    // The source is named in other letter case: the store compares collection names that way.
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"), QStringLiteral("FIGURINES"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 46);
    // The self-join counts Plates rows whose label, both positions and visibility match the
    // Figurines row of the same number. A count of 46 means every row was copied whole.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup a JOIN FieldSetup b ON a.DataFieldNumber = b.DataFieldNumber "
                   "WHERE a.Collection = 'Plates' AND b.Collection = 'Figurines' AND a.DataFieldLabel = "
                   "b.DataFieldLabel AND a.LeftPosition = b.LeftPosition AND a.TopPosition = b.TopPosition AND "
                   "a.IsVisible = b.IsVisible"),
             46);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates' AND DataFieldNumber = 14 AND "
                   "DataFieldLabel = 'Year Made' AND IsVisible = 0 AND LeftPosition = 200 AND TopPosition = 400"),
             1);
    verifySharedObjectsReset();
}

void TestCollectionCreator::copyOfIncompleteSetupFillsDefaults()
{
    // After these two statements the source has 44 rows, with field 2 relabelled and fields 5 and
    // 30 missing.
    exec("UPDATE FieldSetup SET DataFieldLabel = 'Maker' WHERE Collection = 'Figurines' AND DataFieldNumber = 2");
    exec("DELETE FROM FieldSetup WHERE Collection = 'Figurines' AND DataFieldNumber IN (5, 30)");
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"), QStringLiteral("Figurines"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Counting distinct numbers rather than rows also catches a gap that a duplicate row would
    // otherwise hide.
    QCOMPARE(count("SELECT count(DISTINCT DataFieldNumber) FROM FieldSetup WHERE Collection = 'Plates'"), 46);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates' AND DataFieldNumber = 2 AND "
                   "DataFieldLabel = 'Maker'"),
             1);
    // The missing field 30 is filled with the values the test expects as its default: label List3,
    // left position 352 and visible.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates' AND DataFieldNumber = 30 AND "
                   "DataFieldLabel = 'List3' AND LeftPosition = 352 AND IsVisible = 1"),
             1);
}

void TestCollectionCreator::replacesOrphanedFieldRows()
{
    // This row belongs to no collection and uses lower-case spelling. Because names are compared
    // regardless of letter case, create for "Plates" must take it over instead of adding its 46
    // rows beside it.
    exec("INSERT INTO FieldSetup (Collection, DataFieldNumber, DataFieldLabel) VALUES ('plates', 0, 'Old')");
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 46);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE DataFieldLabel = 'Old'"), 0);
}

// setupSql runs before create and changes the source. errorPart only has to appear somewhere
// inside the error text.
void TestCollectionCreator::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("basedOn");
    QTest::addColumn<QString>("setupSql");
    QTest::addColumn<QString>("errorPart");

    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "You must enter a Collection name!";
    // After stripping, nothing is left. This case gets its own message, not the empty-name one.
    QTest::newRow("only apostrophes") << "'''"
                                      << ""
                                      << ""
                                      << "nothing but apostrophes";
    // Stripping leaves only blanks, and the same message shows that blanks count as nothing.
    QTest::newRow("only blanks and apostrophes") << " ' "
                                                 << ""
                                                 << ""
                                                 << "nothing but apostrophes";
    QTest::newRow("same name") << "Figurines"
                               << ""
                               << ""
                               << "A Collection named Figurines already exists.";
    // An exact match ends the message with a full stop, while a match in another letter case is
    // followed by a parenthesis. Either way, the stored spelling Figurines is named.
    QTest::newRow("other letter case") << "fiGURines"
                                       << ""
                                       << ""
                                       << "A Collection named Figurines already exists (";
    // Case folding must also cover accented capitals: É matches é.
    QTest::newRow("other case of accented letters") << "ÉMAUX"
                                                    << ""
                                                    << ""
                                                    << "A Collection named Émaux already exists (";
    // Apostrophes are stripped before the duplicate check, so Figur'ines collides with Figurines.
    QTest::newRow("same once stripped") << "Figur'ines"
                                        << ""
                                        << ""
                                        << "A Collection named Figurines already exists.";
    QTest::newRow("same name as copy") << "FIGURINES"
                                       << "Figurines"
                                       << ""
                                       << "Figurines already exists";
    // 31 characters is one over the limit.
    QTest::newRow("too long") << QString(31, u'x') << ""
                              << ""
                              << "at most 30 characters";
    QTest::newRow("unknown template") << "Plates"
                                      << "Stamps"
                                      << ""
                                      << "Stamps has no field setup to copy";
    // The extra row repeats field 45 as well as raising the count to 47, yet the message expected
    // is the one about the row count.
    QTest::newRow("template with 47 rows")
        << "Plates"
        << "Figurines"
        << "INSERT INTO FieldSetup (Collection, DataFieldNumber, DataFieldLabel) VALUES ('Figurines', 45, 'Again')"
        << "more than 46 field setup rows";
    // The statement has no collection filter, so in every collection field 4 becomes a second
    // field 3.
    QTest::newRow("template with a field twice")
        << "Plates"
        << "Figurines"
        << "UPDATE FieldSetup SET DataFieldNumber = 3 WHERE DataFieldNumber = 4"
        << "field number 3 that cannot be copied (it appears twice)";
    // Field 45 becomes 46, one past the highest valid number.
    QTest::newRow("template with unknown field")
        << "Plates"
        << "Figurines"
        << "UPDATE FieldSetup SET DataFieldNumber = 46 WHERE DataFieldNumber = 45"
        << "field number 46 that cannot be copied (numbers run from 0 to 45)";
}

void TestCollectionCreator::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, basedOn);
    QFETCH(QString, setupSql);
    QFETCH(QString, errorPart);
    if (!setupSql.isEmpty())
        exec(setupSql);
    // Counted after setupSql, so any rows the case's own setup added are part of the expected
    // total.
    const int fieldRows = count("SELECT count(*) FROM FieldSetup");

    const CreateResult r = CollectionCreator::create(db->dm(), name, basedOn);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
    // Still only the two collections that init created.
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 2);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), fieldRows);
    verifySharedObjectsReset();
}

// Each trigger clause becomes a trigger that aborts one chosen statement with 'disk is full'.
// basedOn picks the default path or the copy path. The AFTER rows fail only once the row is
// already written, so the rollback has to remove it.
void TestCollectionCreator::storeFailureWritesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("basedOn");
    QTest::newRow("field row 30 of the default setup") << "BEFORE INSERT ON FieldSetup WHEN NEW.DataFieldNumber = 30"
                                                       << "";
    QTest::newRow("field row 30 of a copy") << "BEFORE INSERT ON FieldSetup WHEN NEW.DataFieldNumber = 30"
                                            << "Figurines";
    QTest::newRow("collection row after the field rows") << "BEFORE INSERT ON CollectionType"
                                                         << "";
    QTest::newRow("orphaned field rows removed first") << "BEFORE DELETE ON FieldSetup"
                                                       << "";
    QTest::newRow("first field row") << "BEFORE INSERT ON FieldSetup WHEN NEW.DataFieldNumber = 0"
                                     << "";
    QTest::newRow("last field row, once written") << "AFTER INSERT ON FieldSetup WHEN NEW.DataFieldNumber = 45"
                                                  << "Figurines";
    QTest::newRow("collection row, once written") << "AFTER INSERT ON CollectionType"
                                                  << "Figurines";
}

void TestCollectionCreator::storeFailureWritesNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, basedOn);
    // The orphan makes create run its delete of old rows. The rollback must then bring this row
    // back.
    exec("INSERT INTO FieldSetup (Collection, DataFieldNumber, DataFieldLabel) VALUES ('Plates', 0, 'Orphan')");
    exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    const QStringList before = DatabaseSnapshot::of(db->dm().database());

    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"), basedOn);
    QVERIFY(!r.ok);
    // The whole database must match the snapshot taken before the attempt, not just the two tables
    // counted below.
    QCOMPARE(DatabaseSnapshot::of(db->dm().database()), before);
    QVERIFY2(r.error.contains(QStringLiteral("disk is full")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("Plates could not be created")), qPrintable(r.error));
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 2);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 1); // the orphan is back
    // The two setups of 46 rows each, plus the orphan.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 2 * 46 + 1);
    verifySharedObjectsReset();

    // With the trigger gone, a second attempt must succeed. This shows the failed attempt left
    // nothing behind that blocks it.
    exec("DROP TRIGGER refuse");
    const CreateResult again = CollectionCreator::create(db->dm(), QStringLiteral("Plates"), basedOn);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Plates'"), 46);
}

// The name is looked for after the transaction has taken the write lock, so no other program can
// create a collection of that name in between.
void TestCollectionCreator::nameCheckRunsInTheWritingTransaction()
{
    // The trace records every statement run on the connection while it lives, in the order they
    // ran.
    StatementTrace trace(db->dm().database());
    const CreateResult r = CollectionCreator::create(db->dm(), QStringLiteral("Plates"));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QStringList &run = trace.statements();
    const int begin = trace.find(QStringLiteral("BEGIN IMMEDIATE"));
    // If no such SELECT is found, check stays -1, and the final condition fails because begin
    // would have to be below -1.
    int check = -1;
    for (int i = 0; i < run.size() && check < 0; ++i)
        if (run[i].startsWith(QStringLiteral("SELECT")) && run[i].contains(QStringLiteral("FROM \"CollectionType\"")))
            check = i;
    const int write = trace.find(QStringLiteral("INSERT"));
    const int commit = trace.find(QStringLiteral("COMMIT"));
    // begin >= 0 requires that BEGIN IMMEDIATE was issued at all. The rest requires it to come
    // before the name check, the check before the first INSERT, and the INSERT before COMMIT.
    QVERIFY2(begin >= 0 && begin < check && check < write && write < commit, qPrintable(run.join(u'\n')));
}

// Creates a QCoreApplication, with no GUI, and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestCollectionCreator)
#include "TestCollectionCreator.moc"
