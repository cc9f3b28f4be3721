// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseBackup.h"
#include "common/DatabaseCheck.h"
#include "common/DatabaseSnapshot.h"
#include "common/TestDatabase.h"
#include "store/FieldCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// An import of a large file by curiodex-cli, killed outright at moments picked by what can be seen
// of its progress: whatever the moment, the database is sound, holds none or all of the file's
// items, keeps the items it had and opens again.
class TestKilledImport : public QObject
{
    Q_OBJECT

public:
    // Ordered roughly by how far the import has got; Q_ENUM registers the type with the
    // meta-object system so that it can serve as a data column.
    enum class Moment { Started, DatabaseOpened, ProgressShown, WrittenOut, ImportReported, Exited };
    Q_ENUM(Moment)

private Q_SLOTS:
    void initTestCase();
    void killedAt_data();
    void killedAt();

private:
    // Holds the CSV and the template for every row; each row copies the template into a directory
    // of its own.
    QTemporaryDir m_dir;
    QString m_csv;
    QString m_template;
    QStringList m_before;      // the template's whole content
    QStringList m_itemsBefore; // the items it holds
};

namespace {

// The count check below accepts only 0 or exactly this many imported items; StoredItems matches
// the three addItem calls in initTestCase.
constexpr int FileItems = 20000;
constexpr int StoredItems = 3;
const QString Mugs = QStringLiteral("Mugs");
// Excludes the imported rows by their name prefix; ORDER BY ID keeps the comparison order stable.
const QString StoredItemsSelect =
    QStringLiteral("SELECT * FROM Collection WHERE Name NOT LIKE 'Imported %' ORDER BY ID");

// The file's items carry long notes, so that the import writes more than the database keeps in
// memory, into the database file or its log, before it commits.
QByteArray largeCsv()
{
    // Rows look like "Imported 7,Series 7,7.25,"nnn…"", about 1630 bytes each, so the file is
    // roughly 32 MB; the reserve sizes the buffer for that up front.
    QByteArray csv = FieldCatalogue::defaultLabel(0).toUtf8() + ',' + FieldCatalogue::defaultLabel(1).toUtf8() + ',' +
                     FieldCatalogue::defaultLabel(3).toUtf8() + ",Notes\r\n";
    const QByteArray notes(1600, 'n');
    csv.reserve(FileItems * (notes.size() + 60));
    for (int i = 1; i <= FileItems; ++i)
        csv += "Imported " + QByteArray::number(i) + ",Series " + QByteArray::number(i % 40) + ',' +
               QByteArray::number(i) + ".25,\"" + notes + "\"\r\n";
    return csv;
}

qint64 writtenSize(const QString &path)
{
    // Adds the main file and the -wal file, counting a file that does not exist as 0 bytes; a
    // -journal file is not counted.
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

// Called on every pass of the polling loop; each moment is judged only by files on disk, the
// output gathered so far or the process state.
bool reached(TestKilledImport::Moment moment, const QProcess &process, const QString &path, qint64 sizeBefore,
             const QByteArray &err, const QByteArray &out)
{
    using Moment = TestKilledImport::Moment;
    switch (moment) {
    case Moment::Started:
        return true;
    case Moment::DatabaseOpened:
        return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal"));
    case Moment::ProgressShown:
        return err.contains("Importing row");
    case Moment::WrittenOut:
        // Requires 4 MiB beyond the copied template's size, which can only grow through the main
        // file or the WAL.
        return writtenSize(path) >= sizeBefore + 4 * 1024 * 1024;
    case Moment::ImportReported:
        return out.contains("Imported");
    case Moment::Exited:
        return process.state() == QProcess::NotRunning;
    }
    // Reached only by a value outside the enum, which then counts as reached at once.
    return true;
}

} // namespace

void TestKilledImport::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(CURIODEX_CLI)), CURIODEX_CLI);
    QVERIFY(m_dir.isValid());
    m_csv = m_dir.filePath(QStringLiteral("items.csv"));
    QFile csv(m_csv);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    QVERIFY(csv.write(largeCsv()) > 0);
    csv.close();

    TestDatabase db;
    QVERIFY(db.opened);
    db.addCollection(Mugs);
    db.addCollection(QStringLiteral("Cups"));
    // The CRLF inside the notes checks that stored text survives byte for byte.
    db.addItem(Mugs, {{"Name", "Stored one"}, {"RetailPrice", "12.5"}, {"Notes", "kept\r\nas it is"}});
    db.addItem(Mugs, {{"Name", "Stored two"}, {"Series", "Blue"}});
    db.addItem(QStringLiteral("Cups"), {{"Name", "Stored cup"}, {"LimitedEdition", true}});
    // The whole snapshot is taken before the backup, so a database where nothing was imported can
    // be compared with it exactly.
    m_before = DatabaseSnapshot::of(db.dm().database());
    m_itemsBefore = DatabaseSnapshot::rows(db.dm().database(), StoredItemsSelect, QStringLiteral("item"));
    QCOMPARE(m_itemsBefore.size(), StoredItems);
    m_template = m_dir.filePath(QStringLiteral("template.db"));
    QString error;
    QVERIFY2(DatabaseBackup(db.dm()).toFile(m_template, &error), qPrintable(error));
}

void TestKilledImport::killedAt_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::newRow("as it starts") << Moment::Started;
    QTest::newRow("once the database is open") << Moment::DatabaseOpened;
    QTest::newRow("once it shows progress") << Moment::ProgressShown;
    QTest::newRow("once it has written out pages") << Moment::WrittenOut;
    QTest::newRow("once it reports the import") << Moment::ImportReported;
    QTest::newRow("after it exited") << Moment::Exited;
}

void TestKilledImport::killedAt()
{
    QFETCH(Moment, moment);
    QTemporaryDir data;
    // A fresh copy for each row keeps the rows independent of one another.
    const QString path = data.filePath(QStringLiteral("Curiodex.db"));
    QVERIFY(QFile::copy(m_template, path));
    const qint64 sizeBefore = writtenSize(path);

    QProcess cli;
    cli.start(QStringLiteral(CURIODEX_CLI),
              {QStringLiteral("--data-dir"), data.path(), QStringLiteral("import"), Mugs, m_csv});
    QVERIFY(cli.waitForStarted());
    QByteArray out;
    QByteArray err;
    // Watches the program until the moment comes or it ends on its own; it is then killed at once.
    while (cli.state() != QProcess::NotRunning && !reached(moment, cli, path, sizeBefore, err, out)) {
        // Waiting 1 ms acts as a short sleep; draining both pipes on every pass keeps a full pipe
        // from stalling the child before the moment comes.
        cli.waitForFinished(1);
        out += cli.readAllStandardOutput();
        err += cli.readAllStandardError();
    }
    // A large import into a small database writes through a rollback journal, which the next
    // connection to open the file must find and take back.
    const bool journalled = QFileInfo::exists(path + QStringLiteral("-journal"));
    if (cli.state() != QProcess::NotRunning) {
        cli.kill();
        // Reaps the killed process so that it has stopped writing before the file is inspected.
        QVERIFY(cli.waitForFinished(120000));
    }
    out += cli.readAllStandardOutput();
    err += cli.readAllStandardError();
    // Only this row lets the program end on its own, and it must have succeeded.
    if (moment == Moment::Exited) {
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QVERIFY2(cli.exitCode() == 0, err.constData());
    }

    int imported = -1;
    {
        // A named connection that is not the default one; the block destroys db and q before
        // removeDatabase, so the connection is no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("killed"));
        db.setDatabaseName(path);
        // Opening the file is the point where a rollback journal left by the kill is taken back.
        QVERIFY(db.open());
        QSqlQuery q(db);
        // integrity_check returns the single row "ok" for a sound file.
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(q.exec(QStringLiteral(
                    "SELECT count(*) FROM Collection WHERE Name LIKE 'Imported %' AND Collection = 'Mugs'")) &&
                q.next());
        imported = q.value(0).toInt();
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Collection")) && q.next());
        // No other rows may appear: the total is the three stored items plus the imported ones.
        QCOMPARE(q.value(0).toInt(), StoredItems + imported);
        // With nothing imported, the whole database must equal the template; otherwise only the
        // stored items are compared.
        if (imported == 0)
            QCOMPARE(DatabaseSnapshot::of(db), m_before);
        else
            QCOMPARE(DatabaseSnapshot::rows(db, StoredItemsSelect, QStringLiteral("item")), m_itemsBefore);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("killed"));
    // All or none: for example, 12000 of 20000 items fails here.
    QVERIFY2(imported == 0 || imported == FileItems, qPrintable(QString::number(imported)));
    // Four MiB written out mid-import must have gone through a journal that was rolled back.
    if (moment == Moment::WrittenOut) {
        QVERIFY(journalled);
        QCOMPARE(imported, 0);
    }
    // Once "Imported" is printed, the commit has happened, so every item must be present.
    if (moment == Moment::Exited || out.contains("Imported"))
        QCOMPARE(imported, FileItems);

    {
        // Reopening through the data module must leave the file in WAL mode, even after an import
        // that was written through a rollback journal.
        TDataModule1 dm(data.path());
        QString error;
        QVERIFY2(dm.open(&error), qPrintable(error));
        QSqlQuery q(dm.database());
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    }
    // A final check of the file that reports each problem as one line.
    const QStringList problems = DatabaseCheck::checkFile(path);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestKilledImport)
#include "TestKilledImport.moc"
