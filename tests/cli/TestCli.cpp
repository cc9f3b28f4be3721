// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DatabaseBackup.h"
#include "common/DatabaseCheck.h"
#include "common/FileSizeLimit.h"
#include "common/TestDatabase.h"
#include "reports/HtmlPageReader.h"
#include "reports/custom/ReportStore.h"
#include "store/Money.h"
#include "store/OptionValues.h"
#include "store/ScopedTransaction.h"
#include "store/SysConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

// curiodex-cli run as a process on a data folder of its own.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void helpAndVersion();
    void mistakesInTheCommandLine_data();
    void mistakesInTheCommandLine();
    void missingDataFolder();
    void collections();
    void create();
    void exportEveryField();
    void exportChosenFields_data();
    void exportChosenFields();
    void exportFailures_data();
    void exportFailures();
    void exportOverTheDatabaseRefused_data();
    void exportOverTheDatabaseRefused();
    void importByHeading();
    void importByLabels_data();
    void importByLabels();
    void roundTripThroughFiles();
    void badFiles_data();
    void badFiles();
    void longLine();
    void latin1File();
    void encodingAsTheUserSays();
    void alteredValuesAreNamed_data();
    void alteredValuesAreNamed();
    void rowsWithMoreValues();
    void busyDatabase_data();
    void busyDatabase();
    void writingWhileAnImportRuns_data();
    void writingWhileAnImportRuns();
    void reports_data();
    void reports();
    void reportFailures_data();
    void reportFailures();
    void customReportLayouts();
    void customReport_data();
    void customReport();
    void customReportForOneCollectionThenAnother();
    void customReportFailures_data();
    void customReportFailures();
    void customReportStopsOnASignal_data();
    void customReportStopsOnASignal();
    void customReportNamesUnreadableExpressions();
    void html_data();
    void html();
    void htmlFailures_data();
    void htmlFailures();
    void htmlOntoAFullDisk();
    void backupRestoreAndCheck();
    void restoreRefused_data();
    void restoreRefused();
    void foreignObjectsWarnedAndChecked();
    void backupWhileAnImportRuns();
    void backupFollowsTheOptions();
};

namespace {

struct Run
{
    // Stays -1 when the program did not start (runCli returns an empty Run) or did not end
    // normally, so a test comparing against 0, 1 or 2 fails.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Waits until a running import is writing its rows: it shows progress, or its write-ahead log has
// grown past what opening the database writes. False when it ended first.
bool waitUntilWriting(QProcess &import, const QString &dataDir)
{
    // The write-ahead log that sits next to the database the import writes into.
    const QString wal = QDir(dataDir).filePath(QStringLiteral("Curiodex.db-wal"));
    QByteArray progress;
    while (import.state() == QProcess::Running) {
        progress += import.readAllStandardError();
        // Either sign counts. Progress text is accumulated, so "Importing row" split across two
        // reads is still found. The 1 MiB mark is set above what merely opening the database
        // writes.
        if (progress.contains("Importing row") || QFileInfo(wal).size() >= 1024 * 1024)
            return true;
        import.waitForReadyRead(10);
    }
    // Reached only when the process stopped running before either sign appeared.
    return false;
}

Run runCli(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(CURIODEX_CLI), arguments);
    if (!process.waitForStarted())
        return {};
    // Input is written only when given. The write channel is closed in every case, so a command
    // reading from "-" sees the end of its input instead of waiting for more.
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    // The wait of two minutes covers the slowest commands here.
    process.waitForFinished(120000);
    // A crashed program reports -1 rather than whatever exit code Qt holds for it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// A missing or unreadable file reads as empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // For QFile, WriteOnly implies truncation, so earlier contents are replaced. Empty bytes leave
    // an empty file, which the "empty" data row of badFiles relies on.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A data folder with the collection Mugs and three of its items, and an empty collection Copy.
struct Fixture
{
    Fixture()
    {
        db.addCollection(QStringLiteral("Mugs"));
        db.addCollection(QStringLiteral("Copy"));
        // Each value is chosen to test one export rule. The comma in the name forces quoting,
        // 1234.5 is shown as "$1,234.50", and the CR-LF in Notes puts one record on two file
        // lines.
        db.addItem(QStringLiteral("Mugs"), {{"Name", "Smith, John"},
                                            {"RetailPrice", "1234.5"},
                                            {"Series", "Blue"},
                                            {"LimitedEdition", "True"},
                                            {"Notes", "Two\r\nlines"}});
        // The small amount -0.0001 and the spaces around " padded " check that values pass through
        // export and import unchanged.
        db.addItem(QStringLiteral("Mugs"), {{"Name", "Tiny"}, {"Money1", "-0.0001"}, {"Text1", " padded "}});
        db.addItem(QStringLiteral("Mugs"), {{"Name", "Plain"}});
    }

    QString dir() const { return db.dir.path(); }
    QString file(const QString &name) const { return db.dir.filePath(name); }
    Run run(QStringList arguments, const QByteArray &input = QByteArray()) const
    {
        // The two prepends together give "--data-dir", then the folder, ahead of the caller's
        // arguments.
        arguments.prepend(dir());
        arguments.prepend(QStringLiteral("--data-dir"));
        return runCli(arguments, input);
    }
    QStringList names(const QString &collection)
    {
        QStringList names;
        QSqlQuery q(db.dm().database());
        // Rows come in ID order, which is the order the items were added. The test's own
        // connection sees what each CLI run has committed.
        q.prepare(QStringLiteral("SELECT Name FROM Collection WHERE Collection = ? ORDER BY ID"));
        q.addBindValue(collection);
        q.exec();
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
    QString column(const QString &collection, const QString &name, const QString &column)
    {
        QSqlQuery q(db.dm().database());
        // A column name cannot be a bound value, so it goes into the statement text inside double
        // quotes. Only the collection and the name are bound.
        q.prepare(QStringLiteral("SELECT \"%1\" FROM Collection WHERE Collection = ? AND Name = ?").arg(column));
        q.addBindValue(collection);
        q.addBindValue(name);
        q.exec();
        // A missing item yields "<no item>", so a failed comparison shows that the row was absent
        // rather than an empty value.
        return q.next() ? q.value(0).toString() : QStringLiteral("<no item>");
    }

    TestDatabase db;
};

// Stores a custom report that lists every item's name, in the folder "Mine".
void saveNameList(TDataModule1 &dm, const QString &name, const QString &advancedSql = QString())
{
    // The data module must report no problems before the report store is used.
    QVERIFY(dm.DataModule1Create().isEmpty());
    ReportStore store(dm);
    QString error;
    qint64 folder = ReportStore::TopLevel;
    // An existing "Mine" folder is reused, so several calls in one test put their layouts in the
    // same folder.
    for (const ReportFolderNode &node : store.folderTree(&error))
        if (node.folder.name == u"Mine")
            folder = node.folder.id;
    if (folder == ReportStore::TopLevel)
        folder = store.createFolder(ReportStore::TopLevel, QStringLiteral("Mine"), &error).value_or(folder);
    ReportLayout layout;
    layout.name = name;
    layout.definition.title = name;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 0.25;
    // One detail band showing the Name field; the "Endless" and "Pointer" statements name their
    // column Name so this field finds it.
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0)};
    layout.definition.bands = {detail};
    layout.query.setAdvancedSql(advancedSql);
    QVERIFY2(store.save(folder, layout, &error), qPrintable(error));
}

// A report's own statement that gives rows without end.
QString endlessQuery()
{
    // The recursion has no stop condition, so only a time limit or a signal ends a report built on
    // it.
    return QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n AS Name FROM r");
}

// Waits until the running program catches the signal (its handler is in place). False when it
// ended first.
bool waitUntilCatching(QProcess &process, int signal)
{
    // /proc is Linux-specific. The SigCgt line of the status file holds the caught signals as a
    // hexadecimal mask.
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    while (process.state() == QProcess::Running) {
        QFile file(status);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.startsWith("SigCgt:"))
                    continue;
                bool ok = false;
                // mid(7) skips "SigCgt:". Signal n is bit n-1: SIGINT (2) is 0x2 and SIGTERM (15)
                // is 0x4000.
                const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
                if (ok && (caught & (1ULL << (signal - 1))))
                    return true;
            }
        }
        // waitForFinished works here as a 10 ms pause that also notices when the program has
        // ended.
        process.waitForFinished(10);
    }
    return false;
}

// The catalogue's default labels in field order, then Notes, joined by commas and ended with
// CR-LF: the heading line an export of every field must begin with.
QByteArray heading()
{
    QStringList labels;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));
    labels.append(QStringLiteral("Notes"));
    return labels.join(u',').toUtf8() + "\r\n";
}

} // namespace

void TestCli::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Without the CLI binary every later test would fail less clearly, so this stops early and
    // names the path.
    QVERIFY2(QFile::exists(QStringLiteral(CURIODEX_CLI)), CURIODEX_CLI);
}

void TestCli::helpAndVersion()
{
    const Run help = runCli({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    // Each usage fragment must appear in the help text; a failure names the missing fragment.
    for (const char *text : {"Usage: curiodex-cli [--data-dir DIR] COMMAND", "collections",
                             "create NAME [--from COLLECTION]", "export COLLECTION FILE [--fields LABEL,...]",
                             "import COLLECTION FILE [--skip-first N] [--skip-last M] [--fields LABEL,...]",
                             "report KIND [--collection NAME] [--item ID] [--no-description] --pdf FILE", "all-details",
                             "html COLLECTION FILE [--layout table|letters|pages] [--custom-fields]", "reports",
                             "backup [FILE]", "restore FILE", "check"})
        QVERIFY2(help.out.contains(text), text);
    const Run version = runCli({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("curiodex-cli 2.1.0.0\n"));
}

void TestCli::mistakesInTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Command-line mistakes exit with 2. These rows cover each kind of mistake: a missing command
    // or operand, an option without a value, a bad count, layout or encoding, and an option that
    // belongs to another command.
    QTest::newRow("no command") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"list"} << "unknown command list";
    QTest::newRow("unknown option") << QStringList{"collections", "--all"} << "unknown option --all";
    QTest::newRow("missing operand") << QStringList{"export", "Mugs"} << "export needs more operands";
    QTest::newRow("extra operand") << QStringList{"collections", "Mugs"} << "collections has too many operands";
    QTest::newRow("backup to two files") << QStringList{"backup", "a.db", "b.db"} << "backup has too many operands";
    QTest::newRow("listing with an operand") << QStringList{"reports", "All"} << "reports has too many operands";
    QTest::newRow("restore from nothing") << QStringList{"restore"} << "restore needs more operands";
    QTest::newRow("option of another command")
        << QStringList{"export", "Mugs", "x.csv", "--from", "A"} << "export does not take --from";
    QTest::newRow("option without value")
        << QStringList{"import", "Mugs", "x.csv", "--fields"} << "--fields needs a value";
    QTest::newRow("negative skip count") << QStringList{"import", "Mugs", "x.csv", "--skip-first", "-1"}
                                         << "--skip-first needs a whole number of 0 or more, not \"-1\"";
    QTest::newRow("no fields to export") << QStringList{"export", "Mugs", "x.csv", "--fields", ""}
                                         << "--fields names no field.";
    // Options also take the "--name=value" form; the value is checked just as after a space.
    QTest::newRow("skip count not a number") << QStringList{"import", "Mugs", "x.csv", "--skip-last=two"}
                                             << "--skip-last needs a whole number of 0 or more, not \"two\"";
    QTest::newRow("unknown layout") << QStringList{"html", "Mugs", "x.htm", "--layout", "cards"}
                                    << "--layout is table, letters or pages, not \"cards\"";
    // A flag given a value with "=" is reported as an unknown option rather than as a flag with a
    // bad value.
    QTest::newRow("flag with a value") << QStringList{"html", "Mugs", "x.htm", "--custom-fields=yes"}
                                       << "unknown option --custom-fields";
    QTest::newRow("flag of another command")
        << QStringList{"export", "Mugs", "x.csv", "--custom-fields"} << "export does not take --custom-fields";
    QTest::newRow("unknown encoding") << QStringList{"import", "Mugs", "x.csv", "--encoding", "utf-16"}
                                      << "--encoding is utf-8 or latin-1, not \"utf-16\"";
    QTest::newRow("strict with a value") << QStringList{"import", "Mugs", "x.csv", "--strict=yes"}
                                         << "unknown option --strict";
}

void TestCli::mistakesInTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Fixture f;
    const Run run = f.run(arguments);
    // Exit 2 marks a mistake in the command line. The message begins with the program's prefix,
    // and nothing appears on standard output.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("curiodex-cli: ") + message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestCli::missingDataFolder()
{
    QTemporaryDir dir;
    const Run missing =
        runCli({QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("none")), QStringLiteral("collections")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("does not exist")), qPrintable(missing.err));
    const Run empty = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("collections")});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains(QStringLiteral("There is no Curiodex database")), qPrintable(empty.err));
    // Reading commands never create a database; only create makes one in a new folder, as the end
    // of create() shows.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Curiodex.db"))));
}

void TestCli::collections()
{
    Fixture f;
    f.db.addCollection(QStringLiteral("apples"));
    f.db.addCollection(QString::fromUtf8("Émile's Bottles"));
    const Run run = f.run({QStringLiteral("collections")});
    QCOMPARE(run.exitCode, 0);
    // As people read them, even where the system's locale is C.
    QCOMPARE(run.out, QByteArray("apples\nCopy\nÉmile's Bottles\nMugs\n"));
    QVERIFY(run.err.isEmpty());
}

void TestCli::create()
{
    Fixture f;
    QSqlQuery q(f.db.dm().database());
    // Field 2 of Mugs is relabelled, so a copy made with --from can be told apart from a plain new
    // collection, which keeps the default "Manufacturer".
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Maker' WHERE Collection = 'Mugs' AND "
                          "DataFieldNumber = 2"));
    const Run plain = f.run({QStringLiteral("create"), QStringLiteral("Plates")});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(plain.out.contains("Plates"));
    const Run copied =
        f.run({QStringLiteral("create"), QStringLiteral("Cups"), QStringLiteral("--from"), QStringLiteral("mugs")});
    QCOMPARE(copied.exitCode, 0);
    q.exec(QStringLiteral("SELECT Collection, DataFieldLabel FROM FieldSetup WHERE DataFieldNumber = 2 AND Collection "
                          "IN ('Plates', 'Cups') ORDER BY Collection"));
    QStringList labels;
    while (q.next())
        labels.append(q.value(0).toString() + u':' + q.value(1).toString());
    QCOMPARE(labels, QStringList({"Cups:Maker", "Plates:Manufacturer"}));

    // "plates" collides with "Plates" regardless of case, so the second create fails with exit 1.
    const Run again = f.run({QStringLiteral("create"), QStringLiteral("plates")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.err.startsWith(QStringLiteral("curiodex-cli: ")));
    const Run fromNothing =
        f.run({QStringLiteral("create"), QStringLiteral("Bowls"), QStringLiteral("--from"), QStringLiteral("Nothing")});
    QCOMPARE(fromNothing.exitCode, 1);
    QVERIFY2(fromNothing.err.contains(QStringLiteral("There is no collection named Nothing.")),
             qPrintable(fromNothing.err));

    // A new data folder gets its database.
    QTemporaryDir dir;
    // Neither "new" nor "data" exists yet; create makes the folders and the database.
    const QString folder = dir.filePath(QStringLiteral("new/data"));
    QCOMPARE(runCli({QStringLiteral("--data-dir"), folder, QStringLiteral("create"), QStringLiteral("First")}).exitCode,
             0);
    QCOMPARE(runCli({QStringLiteral("--data-dir"), folder, QStringLiteral("collections")}).out, QByteArray("First\n"));
}

void TestCli::exportEveryField()
{
    Fixture f;
    const QString path = f.file(QStringLiteral("mugs.csv"));
    const Run run = f.run({QStringLiteral("export"), QStringLiteral("mugs"), path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(run.out.contains("Exported 3 items of Mugs"));
    const QByteArray bytes = readFile(path);
    // The heading of every field comes first, then the item lines.
    QVERIFY(bytes.startsWith(heading()));
    const QList<QByteArray> lines = bytes.mid(heading().size()).split('\n');
    // Splitting on '\n' leaves the '\r' of CR-LF at the end of each piece. The Smith item spans
    // two pieces because its Notes hold a line break inside quotes.
    QCOMPARE(lines.size(), 5); // four lines (the notes take two) and nothing after the last line end
    // The comma in the name forces quotes. Retail price is written as currency with thousands
    // separators; an empty money field is written as $0.00.
    QVERIFY(lines.at(0).startsWith("\"Smith, John\",Blue,,\"$1,234.50\",$0.00,"));
    QVERIFY(lines.at(0).endsWith(",\"Two\r"));
    QCOMPARE(lines.at(1), QByteArray("lines\"\r"));
    QVERIFY(lines.at(2).startsWith("Tiny,"));
    // Money1's -0.0001 is written as a plain number with four decimals, not as currency.
    QVERIFY(lines.at(2).contains(",-0.0001,"));
    // Leading and trailing spaces are kept, without quotes.
    QVERIFY(lines.at(2).contains(", padded ,"));
    QVERIFY(lines.at(3).startsWith("Plain,"));
    QVERIFY(lines.at(4).isEmpty());
}

void TestCli::exportChosenFields_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QByteArray>("expected");

    // Fields come out in the order given, and labels match without regard to case. The heading
    // uses the stored label "Name", not the "name" typed on the command line.
    QTest::newRow("in the order given")
        << "Retail Price,name"
        << QByteArray("Retail Price,Name\r\n\"$1,234.50\",\"Smith, John\"\r\n$0.00,Tiny\r\n$0.00,Plain\r\n");
    // A label containing a comma is quoted in --fields and quoted again in the heading.
    // DataFieldNumber 21 is the column holding Tiny's " padded ", relabelled in the test body.
    QTest::newRow("label with a comma, quoted")
        << "Name,\"Size, cm\"" << QByteArray("Name,\"Size, cm\"\r\n\"Smith, John\",\r\nTiny, padded \r\nPlain,\r\n");
}

void TestCli::exportChosenFields()
{
    QFETCH(QString, fields);
    QFETCH(QByteArray, expected);
    Fixture f;
    QSqlQuery q(f.db.dm().database());
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Size, cm' WHERE DataFieldNumber = 21"));
    const Run toFile = f.run({QStringLiteral("export"), QStringLiteral("Mugs"), f.file(QStringLiteral("out.csv")),
                              QStringLiteral("--fields"), fields});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(readFile(f.file(QStringLiteral("out.csv"))), expected);
    // "-" writes to standard output. The "--fields=" form must give the same bytes as the file.
    const Run toOutput = f.run(
        {QStringLiteral("export"), QStringLiteral("Mugs"), QStringLiteral("-"), QStringLiteral("--fields=") + fields});
    QCOMPARE(toOutput.exitCode, 0);
    QCOMPARE(toOutput.out, expected);
}

void TestCli::exportFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown collection") << QStringList{"export", "Cars", "out.csv"}
                                        << "There is no collection named Cars.";
    QTest::newRow("unknown label") << QStringList{"export", "Mugs", "out.csv", "--fields", "Name,Colour"}
                                   << "The collection Mugs has no field labelled \"Colour\".";
    QTest::newRow("folder that is not there")
        << QStringList{"export", "Mugs", "no/such/folder/out.csv"} << "Cannot write ";
}

void TestCli::exportFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Fixture f;
    // The file operand becomes a path inside the data folder, so the check below looks in the
    // right place.
    arguments[2] = f.file(arguments[2]);
    const Run run = f.run(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("curiodex-cli: ") + message), qPrintable(run.err));
    // On a failure no out.csv is left, not even a partial one.
    QVERIFY(!QFile::exists(f.file(QStringLiteral("out.csv"))));
}

void TestCli::exportOverTheDatabaseRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("relative");
    QTest::newRow("database") << "Curiodex.db" << false;
    QTest::newRow("relative") << "Curiodex.db" << true;
    // A path through a subfolder and "..", written relative to the working directory, still names
    // the database.
    QTest::newRow("through ..") << "sub/../Curiodex.db" << true;
    QTest::newRow("WAL file") << "Curiodex.db-wal" << false;
    QTest::newRow("journal") << "Curiodex.db-journal" << false;
    // A link to the database is refused like the database itself.
    QTest::newRow("link to the database") << "link.csv" << false;
}

// Every collection survives an export aimed at the database, however the path is spelled.
void TestCli::exportOverTheDatabaseRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, relative);
    Fixture f;
    QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(f.file(QStringLiteral("Curiodex.db")), f.file(QStringLiteral("link.csv"))));
    // QProcess starts the CLI in the test's working directory, so a path relative to
    // QDir::current() names the same file for both.
    const QString target = relative ? QDir::current().relativeFilePath(f.file(name)) : f.file(name);
    // The target's existence is noted before the run; the run must leave it as it was.
    const bool existed = QFileInfo::exists(target);
    const Run run = f.run({QStringLiteral("export"), QStringLiteral("Mugs"), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("curiodex-cli: Cannot write ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("program's own database")), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QFileInfo::exists(target), existed);
    QCOMPARE(f.run({QStringLiteral("collections")}).out, QByteArray("Copy\nMugs\n"));
    // All three Mugs items and both collections must still be there after the refused export.
    QCOMPARE(f.names(QStringLiteral("Mugs")), QStringList({"Smith, John", "Tiny", "Plain"}));
}

void TestCli::importByHeading()
{
    Fixture f;
    const QString path = f.file(QStringLiteral("in.csv"));
    // The heading names fields in its own order and case. The quoted Notes hold a comma and a line
    // break, the blank line is skipped, and "-$5.25" is a signed currency amount.
    writeFile(path, "Series,NAME,Notes,Retail Price\r\nRed,Cup,\"a,\r\nb\",-$5.25\r\n\r\nBlue,Bowl,,12\r\n");
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("copy"), path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.out, QByteArray("Imported 2 items into Copy.\n"));
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList({"Cup", "Bowl"}));
    QCOMPARE(f.column(QStringLiteral("Copy"), QStringLiteral("Cup"), QStringLiteral("Notes")),
             QStringLiteral("a,\r\nb"));
    // Money is stored in ten-thousandths: -5.25 × 10000 = -52500.
    QCOMPARE(f.column(QStringLiteral("Copy"), QStringLiteral("Cup"), QStringLiteral("RetailPrice")),
             QString::number(-52500));

    // From standard input, with a line left out before the heading.
    const Run piped = f.run({QStringLiteral("import"), QStringLiteral("Copy"), QStringLiteral("-"),
                             QStringLiteral("--skip-first"), QStringLiteral("1")},
                            "Exported by hand\nName\nSaucer\n");
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(f.names(QStringLiteral("Copy")).last(), QStringLiteral("Saucer"));
}

void TestCli::importByLabels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("names");

    const QByteArray lines = "Title line\r\nA,1\r\nB,2\r\nC,3\r\nTotal line\r\n";
    // With --fields giving the labels, no heading line is read. Skipping the title line and the
    // total line leaves A, B and C.
    QTest::newRow("skips at both ends") << lines << QStringList{"--fields", "Name,Retail Price", "--skip-first",
                                                                "1",        "--skip-last",       "1"}
                                        << QStringList{"A", "B", "C"};
    // Ignore_Field01 discards the first column, so A's "1" never reaches Retail Price, which stays
    // 0.
    QTest::newRow("ignored column") << QByteArray("1,A\r\n2,B\r\n") << QStringList{"--fields", "Ignore_Field01,Name"}
                                    << QStringList{"A", "B"};
    // 3 + 2 skipped lines cover all five lines; the import still succeeds and adds nothing.
    QTest::newRow("skips cover everything")
        << lines << QStringList{"--fields", "Name", "--skip-first", "3", "--skip-last", "2"} << QStringList{};
}

void TestCli::importByLabels()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QStringList, names);
    Fixture f;
    writeFile(f.file(QStringLiteral("in.csv")), file);
    const Run run = f.run(
        QStringList{QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv"))} + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(f.names(QStringLiteral("Copy")), names);
    // Only the "ignored column" row has an item A whose price can be checked.
    if (options.contains(QStringLiteral("Ignore_Field01,Name")))
        QCOMPARE(f.column(QStringLiteral("Copy"), QStringLiteral("A"), QStringLiteral("RetailPrice")),
                 QStringLiteral("0"));
}

// Export, import into the empty collection, export again: the same bytes.
void TestCli::roundTripThroughFiles()
{
    Fixture f;
    const QString first = f.file(QStringLiteral("first.csv"));
    const QString second = f.file(QStringLiteral("second.csv"));
    QCOMPARE(f.run({QStringLiteral("export"), QStringLiteral("Mugs"), first}).exitCode, 0);
    const Run imported = f.run({QStringLiteral("import"), QStringLiteral("Copy"), first});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.out, QByteArray("Imported 3 items into Copy.\n"));
    QCOMPARE(f.run({QStringLiteral("export"), QStringLiteral("Copy"), second}).exitCode, 0);
    QCOMPARE(readFile(second), readFile(first));
    // The value -0.0001 survives the round trip and is stored as -1 ten-thousandths.
    QCOMPARE(f.column(QStringLiteral("Copy"), QStringLiteral("Tiny"), QStringLiteral("Money1")), QStringLiteral("-1"));
}

void TestCli::badFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QByteArray() << QStringList{} << "in.csv has no heading line naming the fields";
    QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n") << QStringList{}
                                      << "in.csv has no heading line naming the fields";
    // The length 11 is given because the NUL byte would otherwise end the literal after "A".
    QTest::newRow("binary") << QByteArray("Name\r\nA\0B\r\n", 11) << QStringList{}
                            << "in.csv: The file holds binary data (a NUL byte on line 2)";
    QTest::newRow("UTF-8 but for one byte")
        << QByteArray("Name,Series\r\n\xC3\x98rsted,x\r\nB\xD8rsted,y\r\n\xC3\x85,z\r\n") << QStringList{}
        << "The file is UTF-8 text but for a byte sequence that is not UTF-8, on "
           "line 3. Nothing has been imported; correct those lines, or give "
           "--encoding latin-1";
    QTest::newRow("Latin-1 read as UTF-8")
        << QByteArray("Name\r\nCaf\xE9\r\nCr\xE8me\r\n") << QStringList{"--encoding", "UTF-8"}
        << "byte sequences that are not UTF-8, on lines 2 and 3.";
    QTest::newRow("quote left open") << QByteArray(
                                            "Name,Series,Money1\r\nMug,\"Smith, John,12.50\r\nCup,\"Jones\",3\r\n")
                                     << QStringList{}
                                     << "has a double quote left open: a quoted value that begins on line 2 runs";
    // "abc" would become 0.00 in Money1, so --strict refuses the whole file.
    QTest::newRow("altered values, strict") << QByteArray("Name,Money1\r\nA,abc\r\n") << QStringList{"--strict"}
                                            << "holds values the import would alter; with --strict nothing has been "
                                               "imported.";
    QTest::newRow("unknown label") << QByteArray("Name,Colour\r\nA,red\r\n") << QStringList{} << "The heading of ";
    QTest::newRow("no name column") << QByteArray("Series\r\nA\r\n") << QStringList{} << "The heading of ";
    // An empty message tells badFiles to look for "ends inside a quoted value".
    QTest::newRow("unbalanced quote") << QByteArray("Name,Notes\r\nA,ok\r\nB,\"never closed\r\nC,x\r\n")
                                      << QStringList{} << "";
    QTest::newRow("missing name") << QByteArray("Name,Series\r\nA,1\r\nB,2\r\n,3\r\n") << QStringList{}
                                  << "Missing  Name in Row 3";
    // The labels come from --fields, so the overflowing 24-digit amount is on row 2 of the data.
    QTest::newRow("amount too large") << QByteArray("A,1\r\nB,123456789012345678901234\r\n")
                                      << QStringList{"--fields", "Name,Money1"}
                                      << "Conversion Error in Row 2, Column  Money1";
}

// A clear message on standard error, a failing exit status, and nothing written.
void TestCli::badFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    Fixture f;
    const QString path = f.file(QStringLiteral("in.csv"));
    writeFile(path, file);
    const Run run = f.run(QStringList{QStringLiteral("import"), QStringLiteral("Copy"), path} + options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("curiodex-cli: ")), qPrintable(run.err));
    if (message.isEmpty())
        QVERIFY2(run.err.contains(QStringLiteral("ends inside a quoted value")), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // Nothing is imported, not even the good rows before the bad one.
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList());
}

void TestCli::longLine()
{
    Fixture f;
    const QByteArray notes(10 * 1024 * 1024, 'x');
    writeFile(f.file(QStringLiteral("in.csv")), "Name,Notes\r\n" + notes + ',' + notes + "\r\nSmall,y\r\n");
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv"))});
    QCOMPARE(run.exitCode, 0);
    // Each value is 10 MiB. The name is cut to 40 characters, while Notes keep all 10 MiB.
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList({QString(40, u'x'), QStringLiteral("Small")}));
    QCOMPARE(f.column(QStringLiteral("Copy"), QString(40, u'x'), QStringLiteral("Notes")).size(), notes.size());
}

void TestCli::latin1File()
{
    Fixture f;
    writeFile(f.file(QStringLiteral("in.csv")), "Name,Series\r\nCaf\xe9,Cr\xe8me\r\n");
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv"))});
    QCOMPARE(run.exitCode, 0);
    // Latin-1 is chosen without being asked for, and a note says so.
    QVERIFY2(run.err.contains(QStringLiteral("read as Latin-1")), qPrintable(run.err));
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList({QStringLiteral("Café")}));
    QCOMPARE(f.column(QStringLiteral("Copy"), QStringLiteral("Café"), QStringLiteral("Series")),
             QStringLiteral("Crème"));
}

void TestCli::encodingAsTheUserSays()
{
    Fixture f;
    // UTF-8 with one Latin-1 letter: refused as it stands, read as the user says with --encoding.
    writeFile(f.file(QStringLiteral("in.csv")), "Name\r\n\xC3\x98rsted\r\nB\xD8rsted\r\n\xC3\x85\r\n");
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv")),
                           QStringLiteral("--encoding"), QStringLiteral("latin-1")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // the user chose it: no note
    // With latin-1 given, each byte is one letter, so even valid UTF-8 pairs become two Latin-1
    // letters each.
    QCOMPARE(f.names(QStringLiteral("Copy")),
             QStringList({QString::fromLatin1("\xC3\x98rsted"), QString::fromLatin1("B\xD8rsted"),
                          QString::fromLatin1("\xC3\x85")}));
}

void TestCli::alteredValuesAreNamed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes");
    const QByteArray heading("Name,Series,Money1\r\n");
    QTest::newRow("none") << heading + "A,b,1.50\r\n" << QStringList{};
    // Row 1's 41-letter name and row 4's 31-letter series are cut. Row 2's "1.2.3" and row 4's "$"
    // are no amount. Row 3 has too few values. That gives the rows each note names.
    QTest::newRow("each kind") << heading + QByteArray(41, 'n') + ",b,1\r\nB,b,1.2.3\r\nC,b\r\nD," +
                                      QByteArray(31, 's') + ",$\r\n"
                               << QStringList{"2 values were cut to the length of their field (rows 1 and 4).",
                                              "2 money values are no amount and were read as 0.00 (rows 2 and 4).",
                                              "1 row has fewer values than there are columns; its last fields keep "
                                              "their defaults (row 3)."};
}

// The lenient rules stay, and say what they changed.
void TestCli::alteredValuesAreNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    Fixture f;
    writeFile(f.file(QStringLiteral("in.csv")), file);
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QStringList shown;
    for (const QString &line : run.err.split(u'\n', Qt::SkipEmptyParts))
        shown.append(line.mid(QStringLiteral("curiodex-cli: note: ").size()));
    QCOMPARE(shown, notes);
    // Every data line still becomes an item: newlines minus the heading.
    QCOMPARE(f.names(QStringLiteral("Copy")).size(), file.count('\n') - 1);
}

void TestCli::rowsWithMoreValues()
{
    Fixture f;
    // The extra value is dropped with a note, and both rows are imported.
    writeFile(f.file(QStringLiteral("in.csv")), "Name,Series\r\nA,1,extra\r\nB,2\r\n");
    const Run run = f.run({QStringLiteral("import"), QStringLiteral("Copy"), f.file(QStringLiteral("in.csv"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("1 rows of ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("more values than there are columns")), qPrintable(run.err));
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList({"A", "B"}));
}

void TestCli::busyDatabase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("import") << QStringList{"import", "Copy", "in.csv"} << "No row has been added.";
    QTest::newRow("create") << QStringList{"create", "Plates"} << "could not be created; nothing was written.";
}

// While another program holds the write lock, a command waits a few seconds, then says that the
// database is busy, fails, and writes nothing.
void TestCli::busyDatabase()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Fixture f;
    writeFile(f.file(QStringLiteral("in.csv")), "Name\r\nA\r\nB\r\n");
    // Only the import row has a file operand to turn into a full path.
    if (arguments.size() > 2)
        arguments[2] = f.file(arguments[2]);
    Run run;
    {
        // The transaction stays open for the whole CLI run and ends when the block closes, so the
        // command meets a database another connection is writing.
        ScopedTransaction holding(f.db.dm().database());
        run = f.run(arguments);
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("the database is busy")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(f.names(QStringLiteral("Copy")), QStringList());
    // No collection was added or lost while the database was busy.
    QCOMPARE(f.run({QStringLiteral("collections")}).out, QByteArray("Copy\nMugs\n"));
}

void TestCli::writingWhileAnImportRuns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a second import") << QStringList{"import", "Copy", "small.csv"};
    QTest::newRow("create") << QStringList{"create", "Plates"};
}

// A second command started while a large import writes: the import stores every row it reports,
// and the second command either finishes too or says that the database is busy and changes nothing.
void TestCli::writingWhileAnImportRuns()
{
    QFETCH(QStringList, arguments);
    Fixture f;
    constexpr int Rows = 200000;
    QByteArray large = "Name,Series,Retail Price,Notes\r\n";
    large.reserve(Rows * 80);
    for (int i = 1; i <= Rows; ++i)
        large += "Item " + QByteArray::number(i) + ",Series " + QByteArray::number(i % 50) + ",$" +
                 QByteArray::number(i % 1000) + ".25,Notes of item " + QByteArray::number(i) + " kept whole\r\n";
    writeFile(f.file(QStringLiteral("large.csv")), large);
    writeFile(f.file(QStringLiteral("small.csv")), "Name\r\nS1\r\nS2\r\nS3\r\n");
    if (arguments.size() > 2)
        arguments[2] = f.file(arguments[2]);

    QProcess first;
    // Standard error is the read channel, so waitForReadyRead in waitUntilWriting wakes on the
    // import's progress text.
    first.setReadChannel(QProcess::StandardError);
    first.start(QStringLiteral(CURIODEX_CLI), {QStringLiteral("--data-dir"), f.dir(), QStringLiteral("import"),
                                               QStringLiteral("Copy"), f.file(QStringLiteral("large.csv"))});
    QVERIFY(first.waitForStarted());
    // The rows are being written, inside the import's transaction.
    QVERIFY2(waitUntilWriting(first, f.dir()), "the import ended before it wrote; use a larger file");
    // Runs to its end while the large import is still writing.
    const Run second = f.run(arguments);
    QVERIFY(first.waitForFinished(300000));
    const QByteArray firstOut = first.readAllStandardOutput();
    QCOMPARE(first.exitCode(), 0);
    // The import must report every row, whatever the second command did.
    QCOMPARE(firstOut, QByteArray("Imported ") + QByteArray::number(Rows) + " items into Copy.\n");

    const bool secondDone = second.exitCode == 0;
    if (!secondDone) {
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains(QStringLiteral("the database is busy")), qPrintable(second.err));
    }
    QSqlQuery q(f.db.dm().database());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*), count(DISTINCT Name) FROM Collection WHERE Collection = 'Copy'")));
    QVERIFY(q.next());
    // The three rows S1 to S3 count only when the second command was an import and it finished.
    const int fromSecond = arguments.first() == u"import" && secondDone ? 3 : 0;
    QCOMPARE(q.value(0).toInt(), Rows + fromSecond);
    // The distinct count must equal the plain count, so no row was stored twice.
    QCOMPARE(q.value(1).toInt(), Rows + fromSecond);
    // This connection stops holding its statement before the next CLI command runs.
    q.finish();
    if (arguments.first() == u"create")
        QCOMPARE(f.run({QStringLiteral("collections")}).out,
                 secondDone ? QByteArray("Copy\nMugs\nPlates\n") : QByteArray("Copy\nMugs\n"));
}

void TestCli::reports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("wrote");
    QTest::addColumn<QStringList>("texts");

    // The collection name is given in lowercase and still found.
    QTest::newRow("details") << QStringList{"details", "--collection", "mugs"}
                             << "Wrote 6 pages of Curiodex Item Details"
                             << QStringList{"Smith, John", "$1,234.50", "Two", "lines", "Page 6"};
    QTest::newRow("details without notes")
        << QStringList{"details", "--collection", "Mugs", "--no-description"}
        << "Wrote 3 pages of Curiodex Item Details" << QStringList{"Tiny", "Plain", "Page 3"};
    // Item number 1 is the first item added, "Smith, John".
    QTest::newRow("one item") << QStringList{"details", "--item", "1"} << "Wrote 2 pages of Curiodex Item Details"
                              << QStringList{"Smith, John", "Description", "Two"};
    QTest::newRow("basic") << QStringList{"basic", "--collection", "Mugs"} << "Wrote 1 page of Basic Value Report"
                           << QStringList{"Basic Mugs Value", "Item Count", "$1,234.50", "$0.00"};
    QTest::newRow("summary") << QStringList{"summary", "--collection", "Mugs"} << "Wrote 1 page of Summary Value Report"
                             << QStringList{"Grand Total (3 Items)", "Plain", "Tiny"};
    QTest::newRow("all basic") << QStringList{"all-basic"} << "Wrote 1 page of Curiodex Collection Value Basic"
                               << QStringList{"Basic Collection Value", "$1,234.50"};
    QTest::newRow("all summary") << QStringList{"all-summary"} << "Wrote 1 page of Curiodex Collection Value Summary"
                                 << QStringList{"Mugs", "Grand Total"};
    QTest::newRow("all details") << QStringList{"all-details"} << "Wrote 1 page of Curiodex Collection Details"
                                 << QStringList{"Mugs Totals (3 Items)", "Grand Total (3 Items)"};
}

void TestCli::reports()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, wrote);
    QFETCH(QStringList, texts);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Checking the PDF's text needs pdftotext; the message says how to install it.
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: run scripts/install-deps");
    Fixture f;
    const QString path = f.file(QStringLiteral("out.pdf"));
    // An older file sits at the target path; a successful report replaces it.
    writeFile(path, "an older report");
    const Run run =
        f.run(QStringList{QStringLiteral("report")} + arguments + QStringList{QStringLiteral("--pdf"), path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.startsWith(wrote.toUtf8()), run.out.constData());
    QProcess reader;
    reader.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
}

void TestCli::reportFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // An unknown report kind is a usage mistake (2); an unknown collection or item is a data
    // failure (1).
    QTest::newRow("unknown kind") << QStringList{"brief", "--collection", "Mugs"} << 2
                                  << "unknown report brief; it is one of: details, basic, summary, all-basic, "
                                     "all-summary, all-details";
    QTest::newRow("unknown collection") << QStringList{"summary", "--collection", "Cups"} << 1
                                        << "There is no collection named Cups.";
    QTest::newRow("unknown item") << QStringList{"details", "--item", "42"} << 1
                                  << "There is no item with the number 42.";
    QTest::newRow("item not a number") << QStringList{"details", "--item", "x"} << 2 << "--item needs an item number";
    QTest::newRow("no collection") << QStringList{"basic"} << 2 << "basic needs --collection NAME";
    QTest::newRow("collection for all") << QStringList{"all-basic", "--collection", "Mugs"} << 2
                                        << "all-basic covers every collection";
    QTest::newRow("item for a value list")
        << QStringList{"summary", "--item", "1"} << 2 << "--item goes with the details report only";
}

void TestCli::reportFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Fixture f;
    const QString path = f.file(QStringLiteral("out.pdf"));
    writeFile(path, "an older report");
    const Run run =
        f.run(QStringList{QStringLiteral("report")} + arguments + QStringList{QStringLiteral("--pdf"), path});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(QStringLiteral("curiodex-cli: ") + message), qPrintable(run.err));
    // On any failure the older file stays exactly as it was.
    QCOMPARE(readFile(path), QByteArray("an older report"));
}

void TestCli::customReportLayouts()
{
    Fixture f;
    const Run starters = f.run({QStringLiteral("reports")});
    QCOMPARE(starters.exitCode, 0);
    // Each line is the folder path, a tab, then the report name.
    const QByteArray starterLines = "Starter Reports\tCatalogue Pages\nStarter Reports\tInsurance Summary\n"
                                    "Starter Reports\tInventory List\nStarter Reports\tLabels\n";
    QCOMPARE(starters.out, starterLines);

    QVERIFY(f.db.dm().DataModule1Create().isEmpty());
    ReportStore store(f.db.dm());
    QString error;
    const qint64 prices = store.createFolder(ReportStore::TopLevel, QStringLiteral("Prices"), &error).value_or(0);
    const qint64 old = store.createFolder(prices, QString::fromUtf8("Älter"), &error).value_or(0);
    ReportLayout layout;
    // One layout object is reused; only its name changes between saves.
    for (const auto &[name, folder] :
         {std::pair{"By Value", old}, std::pair{"Loose", ReportStore::TopLevel}, std::pair{"Deleted", prices}}) {
        layout.name = QString::fromLatin1(name);
        QVERIFY(store.save(folder, layout, &error));
    }
    QVERIFY(store.deleteReport(store.findByName(QStringLiteral("Deleted"), &error).front().id, &error));
    const Run run = f.run({QStringLiteral("reports")});
    QCOMPARE(run.exitCode, 0);
    // Starter reports come first. "Loose" sits at the top level with an empty folder path, a
    // subfolder is written as "Prices/Älter", and the deleted report is gone.
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(starterLines + "\tLoose\nPrices/Älter\tBy Value\n"));
    QVERIFY(run.err.isEmpty());
}

void TestCli::customReport_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<bool>("mugs"); // the items of "Mugs" are in the report

    // The starter list covers the collection --collection names; a layout of the user's without a
    // condition covers every collection.
    QTest::newRow("pdf by name") << QStringList{"--layout", "inventory list", "--collection", "Mugs", "--pdf"}
                                 << "out.pdf"
                                 << "Inventory List" << true;
    // Names are matched without regard to case, whether given bare or as "folder/name".
    QTest::newRow("html by path") << QStringList{"--layout", "Starter Reports/Inventory List", "--collection", "copy",
                                                 "--html"}
                                  << "out.htm"
                                  << "Inventory List" << false;
    QTest::newRow("xhtml") << QStringList{"--layout", "Inventory List", "--collection", "mugs", "--xhtml"}
                           << "out.xhtml"
                           << "Inventory List" << true;
    // "mine/names" finds the layout saveNameList stored in "Mine". Having no condition, it lists
    // the Mugs items even for Copy.
    QTest::newRow("stored layout") << QStringList{"--layout", "mine/names", "--collection", "Copy", "--pdf"}
                                   << "out.pdf"
                                   << "Names" << true;
}

void TestCli::customReport()
{
    QFETCH(QStringList, options);
    QFETCH(QString, fileName);
    QFETCH(QString, reportName);
    QFETCH(bool, mugs);
    Fixture f;
    saveNameList(f.db.dm(), QStringLiteral("Names"));
    const QString path = f.file(fileName);
    // The path comes last, as the value of the format option.
    const Run run =
        f.run(QStringList{QStringLiteral("report"), QStringLiteral("custom")} + options + QStringList{path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("Wrote 1 page of %1 to %2.\n").arg(reportName, QDir::toNativeSeparators(path)));

    QString text;
    if (path.endsWith(u".pdf")) {
        QProcess reader;
        reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        text = QString::fromUtf8(reader.readAllStandardOutput());
    } else {
        const QByteArray bytes = readFile(path);
        // The ".xhtml" output must parse as XML; the others as HTML.
        const HtmlPage page = path.endsWith(u".xhtml") ? HtmlPage::parseXml(bytes) : HtmlPage::parse(bytes);
        QVERIFY(page.parsed);
        QCOMPARE(page.title, reportName);
        text = QString::fromUtf8(bytes);
    }
    // Each Mugs name appears exactly when the row says the Mugs items belong in the report.
    for (const char *name : {"Smith, John", "Tiny", "Plain"})
        QVERIFY2(text.contains(QLatin1String(name)) == mugs, qPrintable(text));
    if (reportName == u"Inventory List" && mugs)
        QVERIFY2(text.contains(QStringLiteral("$1,234.50")), qPrintable(text));
}

void TestCli::customReportForOneCollectionThenAnother()
{
    Fixture f;
    saveNameList(f.db.dm(), QStringLiteral("Names"));
    QSqlQuery relabel(f.db.dm().database());
    QVERIFY(relabel.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Cup Maker' "
                                        "WHERE Collection = 'Copy' AND DataFieldNumber = 1")));
    // Two runs for two collections write the same report tables.
    for (const char *collection : {"Mugs", "Copy"}) {
        const Run run = f.run({QStringLiteral("report"), QStringLiteral("custom"), QStringLiteral("--layout"),
                               QStringLiteral("Names"), QStringLiteral("--collection"), QLatin1String(collection),
                               QStringLiteral("--pdf"), f.file(QStringLiteral("out.pdf"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    QSqlQuery tables(f.db.dm().database());
    QVERIFY(tables.exec(QStringLiteral("SELECT TableAlias FROM TableTable")));
    QStringList aliases;
    while (tables.next())
        aliases.append(tables.value(0).toString());
    // Only the last collection run is left in those tables: one alias, not two.
    QCOMPARE(aliases, QStringList{"Copy"});
    QSqlQuery fields(f.db.dm().database());
    QVERIFY(fields.exec(QStringLiteral("SELECT FieldAlias FROM FieldTable")));
    QStringList labels;
    while (fields.next())
        labels.append(fields.value(0).toString());
    QCOMPARE(labels.size(), 55);
    QVERIFY(labels.contains(QStringLiteral("Cup Maker")));
    // The field labels are those of Copy, with its relabelled first field, so the labels from the
    // Mugs run were replaced rather than added to.
    QVERIFY(!labels.contains(FieldCatalogue::defaultLabel(1)));
}

void TestCli::customReportFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown layout") << QStringList{"custom", "--layout", "Prices", "--pdf"} << 1
                                    << "There is no custom report named Prices";
    QTest::newRow("unknown path") << QStringList{"custom", "--layout", "Other/Names", "--pdf"} << 1
                                  << "There is no custom report at Other/Names";
    QTest::newRow("unknown collection") << QStringList{"custom", "--layout", "Names", "--collection", "Cups", "--pdf"}
                                        << 1 << "There is no collection named Cups.";
    // A statement that would change data is refused before it runs.
    QTest::newRow("statement that deletes") << QStringList{"custom", "--layout", "Deleter", "--pdf"} << 1
                                            << "A report can only read data; this statement would change it.";
    QTest::newRow("no layout") << QStringList{"custom", "--pdf"} << 2 << "report custom needs --layout NAME";
    QTest::newRow("two formats") << QStringList{"custom", "--layout", "Names", "--html", "x.htm", "--pdf"} << 2
                                 << "report custom takes one of --pdf, --html and --xhtml";
    QTest::newRow("item") << QStringList{"custom", "--layout", "Names", "--item", "1", "--pdf"} << 2
                          << "--item goes with the details report only";
    QTest::newRow("layout of a printed report")
        << QStringList{"summary", "--collection", "Mugs", "--layout", "Names", "--pdf"} << 2
        << "--layout goes with the custom report only";
    // "--timeout" takes fractions of a second, in both the spaced and the "=" form.
    QTest::newRow("endless query, time limit")
        << QStringList{"custom", "--layout", "Endless", "--timeout", "0.2", "--pdf"} << 1
        << "The query was stopped after 0.2 seconds.";
    QTest::newRow("endless query as web pages")
        << QStringList{"custom", "--layout", "Endless", "--timeout=0.2", "--html"} << 1
        << "The query was stopped after 0.2 seconds.";
    // A statement that calls a function outside the allowed set is refused, and the function is
    // named.
    QTest::newRow("function that hands out a pointer")
        << QStringList{"custom", "--layout", "Pointer", "--pdf"} << 1
        << "A report's statement may call only the functions that reading needs; fts3_tokenizer is not one of them.";
    // A time limit of 0 is a usage mistake (2), not a data failure.
    QTest::newRow("time limit of nothing") << QStringList{"custom", "--layout", "Names", "--timeout", "0", "--pdf"} << 2
                                           << "--timeout needs a number of seconds above 0, not \"0\"";
    QTest::newRow("time limit of a printed report")
        << QStringList{"summary", "--collection", "Mugs", "--timeout", "5", "--pdf"} << 2
        << "--timeout goes with the custom report only";
}

void TestCli::customReportFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Fixture f;
    saveNameList(f.db.dm(), QStringLiteral("Names"));
    saveNameList(f.db.dm(), QStringLiteral("Deleter"), QStringLiteral("delete from Collection"));
    saveNameList(f.db.dm(), QStringLiteral("Endless"), endlessQuery());
    saveNameList(f.db.dm(), QStringLiteral("Pointer"), QStringLiteral("select fts3_tokenizer('simple') as Name"));
    const QString path = f.file(QStringLiteral("out.pdf"));
    writeFile(path, "an older report");
    // The folder's files are listed before the run and compared after it.
    const QStringList before = QDir(f.dir()).entryList(QDir::Files);
    const Run run = f.run(QStringList{QStringLiteral("report")} + arguments + QStringList{path});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(QStringLiteral("curiodex-cli: ") + message), qPrintable(run.err));
    QCOMPARE(readFile(path), QByteArray("an older report"));
    QCOMPARE(f.names(QStringLiteral("Mugs")).size(), 3);
    // A failed report leaves no new file in the folder, whatever the output format.
    QCOMPARE(QDir(f.dir()).entryList(QDir::Files), before); // no page, picture or partial file left
}

void TestCli::customReportStopsOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("format");
    QTest::newRow("SIGINT, PDF") << int(SIGINT) << "--pdf";
    QTest::newRow("SIGTERM, web pages") << int(SIGTERM) << "--html";
}

void TestCli::customReportStopsOnASignal()
{
    QFETCH(int, signal);
    QFETCH(QString, format);
    Fixture f;
    saveNameList(f.db.dm(), QStringLiteral("Endless"), endlessQuery());
    const QString path = f.file(QStringLiteral("out.pdf"));
    writeFile(path, "an older report");
    const QStringList before = QDir(f.dir()).entryList(QDir::Files);
    QProcess process;
    process.start(QStringLiteral(CURIODEX_CLI),
                  {QStringLiteral("--data-dir"), f.dir(), QStringLiteral("report"), QStringLiteral("custom"),
                   QStringLiteral("--layout"), QStringLiteral("Endless"), format, path});
    QVERIFY(process.waitForStarted());
    // The signal is sent once the program catches it, which it does only while the report runs.
    QVERIFY(waitUntilCatching(process, signal));
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The program ends normally with 128 plus the signal: SIGINT (2) gives 130, SIGTERM (15) gives
    // 143.
    QCOMPARE(process.exitCode(), 128 + signal);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(signal == SIGINT ? QStringLiteral("curiodex-cli: stopped by SIGINT; ")
                                           : QStringLiteral("curiodex-cli: stopped by SIGTERM; ")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("The query was stopped.")), qPrintable(err));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    // The stopped report writes nothing: the older file and the folder's file list stay as they
    // were.
    QCOMPARE(readFile(path), QByteArray("an older report"));
    QCOMPARE(QDir(f.dir()).entryList(QDir::Files), before);
}

void TestCli::customReportNamesUnreadableExpressions()
{
    Fixture f;
    QVERIFY(f.db.dm().DataModule1Create().isEmpty());
    ReportLayout layout;
    layout.name = QStringLiteral("Sums");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 0.25;
    ReportElement broken;
    broken.kind = ReportElement::Kind::Calculated;
    broken.name = QStringLiteral("Total");
    // The expression ends with an unclosed bracket, so it cannot be read.
    broken.expression = QStringLiteral("RetailPrice * (2 +");
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0), broken};
    layout.definition.bands = {detail};
    QString error;
    QVERIFY2(ReportStore(f.db.dm()).save(ReportStore::TopLevel, layout, &error), qPrintable(error));
    const QString path = f.file(QStringLiteral("out.htm"));
    const Run run = f.run({QStringLiteral("report"), QStringLiteral("custom"), QStringLiteral("--layout"),
                           QStringLiteral("Sums"), QStringLiteral("--html"), path});
    // An unreadable expression does not fail the report; it is named in one note.
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("curiodex-cli: note: The expression \"RetailPrice * (2 +\" of Total "
                                             "cannot be read: ")),
             qPrintable(run.err));
    // Exactly one prefixed line: the note, and no other message.
    QCOMPARE(run.err.count(QStringLiteral("curiodex-cli:")), 1);
    // The cell of the unreadable expression shows an error in the page.
    QVERIFY(readFile(path).contains("Error: "));
}

void TestCli::html_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("mainText");

    QTest::newRow("table") << QStringList{} << "mugs.htm" << QStringList{"mugs.htm"}
                           << QByteArray("<TD>$1,234.50</TD>");
    QTest::newRow("table with custom fields") << QStringList{"--custom-fields", "--layout=table"} << "mugs.htm"
                                              << QStringList{"mugs.htm"} << QByteArray("<TH>Checkbox3</TH></TR>");
    // The letters layout writes an index plus one page per initial letter: P, S and T for Plain,
    // Smith and Tiny.
    QTest::newRow("letters") << QStringList{"--layout", "letters"} << "Collection Index.HTM"
                             << QStringList{"Collection Index.HTM", "P.HTM", "S.HTM", "T.HTM"}
                             << QByteArray("<A HREF=\"P.HTM\">P</A> \r\n");
    // The pages layout writes one page per item, named after the item. Its link is
    // percent-encoded: "Smith, John" becomes "Smith%2C%20John".
    QTest::newRow("pages") << QStringList{"--layout", "pages", "--custom-fields"} << "Detail Index.HTM"
                           << QStringList{"Detail Index.HTM", "Plain.HTM", "Smith, John.HTM", "Tiny.HTM"}
                           << QByteArray("<A HREF=\"Smith%2C%20John.HTM\">Smith, John</A><br>\r\n");
}

void TestCli::html()
{
    QFETCH(QStringList, options);
    QFETCH(QString, mainFile);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, mainText);
    Fixture f;
    const QString folder = f.file(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(mainFile);
    const Run run = f.run(QStringList{QStringLiteral("html"), QStringLiteral("mugs"), path} + options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.out, (QDir::toNativeSeparators(path) + u'\n').toUtf8());
    // The listing must match exactly, so no extra or leftover file is allowed.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    const QByteArray text = readFile(path);
    QVERIFY(text.startsWith("<html><head>\r\n<meta charset=\"utf-8\">\r\n"));
    QVERIFY2(text.contains(mainText), text.constData());
    QVERIFY(text.contains("Mugs Collection"));
}

void TestCli::htmlFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown collection") << QStringList{"html", "Cars", "out.htm"}
                                        << "There is no collection named Cars.";
    QTest::newRow("folder that is not there")
        << QStringList{"html", "Mugs", "no/such/folder/out.htm"} << "Cannot write ";
    // With an empty message only the prefix is checked. The test body then requires the database
    // to still begin with the SQLite header.
    QTest::newRow("the database itself") << QStringList{"html", "Mugs", "Curiodex.db"} << "";
}

void TestCli::htmlFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Fixture f;
    arguments[2] = f.file(arguments[2]);
    const Run run = f.run(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("curiodex-cli: ") + message), qPrintable(run.err));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("out.htm"))));
    QVERIFY(readFile(f.file(QStringLiteral("Curiodex.db"))).startsWith("SQLite format 3"));
    QCOMPARE(f.names(QStringLiteral("Mugs")).size(), 3);
}

// A disk that fills up: the command fails with the system's reason and leaves no empty page.
void TestCli::htmlOntoAFullDisk()
{
    Fixture f;
    const QString folder = f.file(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("mugs.htm"));
    Run run;
    {
        // The command inherits the limit: no file it writes grows past it.
        FileSizeLimit limit(1024);
        QVERIFY(limit.active);
        // The run takes place inside the block, so the command is started under the limit; the
        // limit ends with the block.
        run = f.run({QStringLiteral("html"), QStringLiteral("Mugs"), path, QStringLiteral("--custom-fields")});
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(
                 QStringLiteral("curiodex-cli: Cannot write %1: File too large.").arg(QDir::toNativeSeparators(path))),
             qPrintable(run.err));
    // Hidden files are listed too, so no half-written temporary file may remain.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestCli::backupRestoreAndCheck()
{
    Fixture f;
    // With no file given, the copy goes to a "Backups" folder inside the data folder, under a name
    // beginning "Curiodex ".
    const Run toFolder = f.run({QStringLiteral("backup")});
    QCOMPARE(toFolder.exitCode, 0);
    const QString copy = QString::fromUtf8(toFolder.out).trimmed();
    QVERIFY2(copy.startsWith(QDir::toNativeSeparators(f.file(QStringLiteral("Backups/Curiodex ")))), qPrintable(copy));
    // An empty list from checkFile means the copy passed every check.
    QCOMPARE(DatabaseCheck::checkFile(copy), QStringList());
    const QString chosen = f.file(QStringLiteral("chosen.db"));
    const Run toFile = f.run({QStringLiteral("backup"), chosen});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QDir::toNativeSeparators(chosen).toUtf8() + '\n');

    // Plates is created after the backup, so restoring the chosen copy must remove it again.
    QCOMPARE(f.run({QStringLiteral("create"), QStringLiteral("Plates")}).exitCode, 0);
    const Run restore = f.run({QStringLiteral("restore"), chosen});
    QCOMPARE(restore.exitCode, 0);
    QVERIFY2(restore.err.contains(QStringLiteral("the data as it was is kept in")), qPrintable(restore.err));
    QCOMPARE(f.run({QStringLiteral("collections")}).out, QByteArray("Copy\nMugs\n"));
    QCOMPARE(f.names(QStringLiteral("Mugs")).size(), 3);

    const Run sound = f.run({QStringLiteral("check")});
    QCOMPARE(sound.exitCode, 0);
    QCOMPARE(sound.out, QByteArray("No problems found.\n"));
    QSqlQuery q(f.db.dm().database());
    // Removing the setup rows numbered above 40 leaves Copy with the 41 of 46 rows that the check
    // reports.
    QVERIFY(q.exec(QStringLiteral("DELETE FROM FieldSetup WHERE Collection = 'Copy' AND DataFieldNumber > 40")));
    // A raw value of 0.5 in Money2 is not a whole number of cents.
    QVERIFY(q.exec(QStringLiteral("UPDATE Collection SET Money2 = 0.5 WHERE Name = 'Tiny'")));
    // The statement is released, so this connection holds nothing open while the next check runs.
    q.finish();
    const Run faulty = f.run({QStringLiteral("check")});
    QCOMPARE(faulty.exitCode, 1);
    QCOMPARE(faulty.out, QByteArray("The collection Copy has 41 of its 46 field setup rows.\n"
                                    "1 item(s) hold a value in Money2 that is not a whole number of cents.\n"));
}

void TestCli::restoreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a database") << QByteArray("Name\r\nBlue\r\n") << "is not a Curiodex database";
    // Empty: a backup of the data with its pages after the first overwritten.
    QTest::newRow("damaged") << QByteArray() << "cannot be restored, nothing was replaced";
}

void TestCli::restoreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Fixture f;
    if (content.isEmpty()) {
        // A real backup is made, then spoiled below.
        QCOMPARE(f.run({QStringLiteral("backup"), f.file(QStringLiteral("chosen.db"))}).exitCode, 0);
        content = readFile(f.file(QStringLiteral("chosen.db")));
        QVERIFY(content.size() > 3 * 4096);
        // The first 4096 bytes are kept and the rest overwritten. At more than three pages, the
        // damaged part covers at least two of them.
        content.replace(4096, content.size() - 4096, QByteArray(content.size() - 4096, '\x5a'));
    }
    writeFile(f.file(QStringLiteral("chosen.db")), content);
    // The export taken before the restore is compared with one taken after, byte for byte.
    const QByteArray before = f.run({QStringLiteral("export"), QStringLiteral("Mugs"), QStringLiteral("-")}).out;
    const Run restore = f.run({QStringLiteral("restore"), f.file(QStringLiteral("chosen.db"))});
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(restore.err.contains(message), qPrintable(restore.err));
    QCOMPARE(f.run({QStringLiteral("export"), QStringLiteral("Mugs"), QStringLiteral("-")}).out, before);
    QCOMPARE(f.run({QStringLiteral("collections")}).out, QByteArray("Copy\nMugs\n"));
    // No Backups folder appears: a refused restore does not first save the current data.
    QVERIFY(!QFileInfo::exists(f.file(QStringLiteral("Backups"))));
}

// A trigger of another maker runs with every write: opening says so on standard error, and check
// reports it as a problem.
void TestCli::foreignObjectsWarnedAndChecked()
{
    Fixture f;
    QSqlQuery q(f.db.dm().database());
    // On each new item, this trigger deletes every other item in Collection.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection WHERE "
                                  "ID<>new.ID; END")));
    q.finish();
    const Run listed = f.run({QStringLiteral("collections")});
    QCOMPARE(listed.exitCode, 0);
    // Opening the database still works; the warning goes to standard error only.
    QCOMPARE(listed.out, QByteArray("Copy\nMugs\n"));
    QVERIFY2(listed.err.startsWith(QStringLiteral("curiodex-cli: warning: The database ")), qPrintable(listed.err));
    QVERIFY2(listed.err.contains(QStringLiteral("the trigger \"Wipe\" on Collection")), qPrintable(listed.err));
    const Run checked = f.run({QStringLiteral("check")});
    QCOMPARE(checked.exitCode, 1);
    QCOMPARE(
        checked.out,
        QByteArray("The database holds an object that Curiodex did not make: the trigger \"Wipe\" on Collection.\n"));
}

// The backups folder and the number of copies kept are the ones the Options window stores.
void TestCli::backupFollowsTheOptions()
{
    Fixture f;
    const QString folder = f.file(QStringLiteral("Kept copies"));
    SysConfigRecord options;
    options.BackupFolder = folder;
    // Three backups with two kept must leave two in the chosen folder.
    options.BackupKeep = 2;
    OptionValues::write(f.db.dm().database(), options);
    for (int i = 0; i < 3; ++i) {
        const Run run = f.run({QStringLiteral("backup")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QDir::toNativeSeparators(folder).toUtf8()), run.out.constData());
    }
    QCOMPARE(DatabaseBackup::backupsIn(folder).size(), 2);
    // The default Backups folder is never made.
    QVERIFY(!QFileInfo::exists(f.file(QStringLiteral("Backups"))));
}

// A backup taken while an import writes is one whole state of the database: it opens, passes the
// checks, and holds either none or all of the import's items.
void TestCli::backupWhileAnImportRuns()
{
    Fixture f;
    constexpr int Rows = 200000;
    QByteArray large = "Name,Series,Notes\r\n";
    large.reserve(Rows * 50);
    for (int i = 1; i <= Rows; ++i)
        large += "Item " + QByteArray::number(i) + ",Series " + QByteArray::number(i % 50) + ",Notes of item " +
                 QByteArray::number(i) + "\r\n";
    writeFile(f.file(QStringLiteral("large.csv")), large);

    QProcess import;
    import.setReadChannel(QProcess::StandardError);
    import.start(QStringLiteral(CURIODEX_CLI), {QStringLiteral("--data-dir"), f.dir(), QStringLiteral("import"),
                                                QStringLiteral("Copy"), f.file(QStringLiteral("large.csv"))});
    QVERIFY(import.waitForStarted());
    QVERIFY2(waitUntilWriting(import, f.dir()), "the import ended before it wrote; use a larger file");
    const QString copy = f.file(QStringLiteral("during.db"));
    // The backup is taken while the import still writes.
    const Run backup = f.run({QStringLiteral("backup"), copy});
    QVERIFY(import.waitForFinished(300000));
    QCOMPARE(import.exitCode(), 0);
    QCOMPARE(backup.exitCode, 0);

    QCOMPARE(DatabaseCheck::checkFile(copy), QStringList());
    {
        // A connection of its own on the copy, opened inside a block so that it and its queries
        // are gone before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM Collection WHERE Collection = 'Copy'"), db);
        QVERIFY(q.next());
        const int items = q.value(0).toInt();
        // The copy holds either none of the import's rows or all 200000, never a part.
        QVERIFY2(items == 0 || items == Rows, qPrintable(QString::number(items)));
        QSqlQuery mugs(QStringLiteral("SELECT count(*) FROM Collection WHERE Collection = 'Mugs'"), db);
        QVERIFY(mugs.next());
        QCOMPARE(mugs.value(0).toInt(), 3);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
