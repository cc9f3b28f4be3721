// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileSizeLimit.h"
#include "common/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A file is written whole or not at all; a file already there survives any failure unchanged.
class TestOutputFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void writtenWhole_data();
    void writtenWhole();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void givenUpKeepsTheOldFile();
    void databaseRefused();
    void cannotBeMade();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Hidden and system files are listed too, so any extra file left in the folder breaks the
    // comparisons; entryList sorts by name by default, the order the expected lists follow.
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Replaced in init() before each test, so every test starts in a new folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_database;
};

void TestOutputFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_database = path(QStringLiteral("Curiodex.db"));
    // Known text in the database file, so tests can check it stays byte for byte the same.
    write(QStringLiteral("Curiodex.db"), "SQLite format 3");
}

void TestOutputFile::writtenWhole_data()
{
    QTest::addColumn<bool>("existed");
    QTest::newRow("new file") << false;
    QTest::newRow("file replaced") << true;
}

void TestOutputFile::writtenWhole()
{
    QFETCH(bool, existed);
    // Longer than "new": overwritten in place without truncation, the file would read "new text
    // that is longer than the new".
    if (existed)
        write(QStringLiteral("out.csv"), "old text that is longer than the new");
    OutputFile file(path(QStringLiteral("out.csv")), m_database);
    QVERIFY(file.open());
    QCOMPARE(file.write("new"), 3);
    // Before commit() the target still holds the old text, so nothing written reaches it until
    // then.
    if (existed)
        QCOMPARE(read(QStringLiteral("out.csv")), QByteArray("old text that is longer than the new"));
    QVERIFY2(file.commit(), qPrintable(file.error()));
    QCOMPARE(read(QStringLiteral("out.csv")), QByteArray("new"));
    // Exactly the two files remain, so nothing written on the way is left behind in the folder.
    QCOMPARE(files(), QStringList({"Curiodex.db", "out.csv"}));
}

void TestOutputFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<int>("kilobytes");
    // A little is gathered and written at the commit; much is written on the way.
    QTest::newRow("new file, failing at the commit") << false << 100;
    QTest::newRow("file there, failing at the commit") << true << 100;
    QTest::newRow("file there, failing on the way") << true << 2000;
}

// The disk fills up partway: the error says why, and what was there stays.
void TestOutputFile::failedWriteKeepsTheOldFile()
{
    QFETCH(bool, existed);
    QFETCH(int, kilobytes);
    // 'o' bytes, so any 'n' written over them would show.
    const QByteArray old(10000, 'o');
    if (existed)
        write(QStringLiteral("out.csv"), old);
    const QString target = QDir::toNativeSeparators(path(QStringLiteral("out.csv")));
    OutputFile file(path(QStringLiteral("out.csv")), m_database);
    QVERIFY(file.open());
    int failedWrites = 0;
    {
        // The writes and the commit all happen inside the block where the limit exists.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active);
        for (int i = 0; i < kilobytes; ++i)
            failedWrites += file.write(QByteArray(1000, 'n')) < 0 ? 1 : 0;
        QVERIFY(!file.commit());
    }
    // Ties each row to where the failure shows: no write fails in the two 100 rows, at least one
    // fails in the 2000 row.
    QCOMPARE(failedWrites > 0, kilobytes > 100);
    QVERIFY(file.writeFailed());
    QVERIFY2(file.error().startsWith(QStringLiteral("Cannot write %1: File too large.").arg(target)),
             qPrintable(file.error()));
    // The ending tells whether an older file was kept or no file was made.
    const QString kept = existed ? QStringLiteral(" The file %1 has been left as it was.").arg(target)
                                 : QStringLiteral(" The file %1 has not been written.").arg(target);
    QVERIFY2(file.error().endsWith(kept), qPrintable(file.error()));
    // The old 10000 bytes are still there, or the target does not exist at all.
    QCOMPARE(read(QStringLiteral("out.csv")), existed ? old : QByteArray("<none>"));
    QCOMPARE(files(), existed ? QStringList({"Curiodex.db", "out.csv"}) : QStringList({"Curiodex.db"}));
}

// Two ways of giving up: letting the object go without commit(), and cancel() before commit().
void TestOutputFile::givenUpKeepsTheOldFile()
{
    write(QStringLiteral("out.csv"), "old");
    {
        OutputFile file(path(QStringLiteral("out.csv")), m_database);
        QVERIFY(file.open());
        file.write("half");
        // Going out of scope without commit() gives the text up.
    }
    OutputFile file(path(QStringLiteral("out.csv")), m_database);
    QVERIFY(file.open());
    file.write("half");
    file.cancel();
    // After cancel(), commit() fails instead of writing the text.
    QVERIFY(!file.commit());
    QCOMPARE(read(QStringLiteral("out.csv")), QByteArray("old"));
    QCOMPARE(files(), QStringList({"Curiodex.db", "out.csv"}));
}

void TestOutputFile::databaseRefused()
{
    // Both the database's own name and the same name with -wal appended are refused at open().
    for (const QString &name : {QStringLiteral("Curiodex.db"), QStringLiteral("Curiodex.db-wal")}) {
        OutputFile file(path(name), m_database);
        QVERIFY(!file.open());
        QVERIFY2(file.error().contains(QStringLiteral("program's own database")), qPrintable(file.error()));
        QVERIFY(!file.isOpen());
    }
    QCOMPARE(read(QStringLiteral("Curiodex.db")), QByteArray("SQLite format 3"));
    QCOMPARE(files(), QStringList({"Curiodex.db"}));
}

void TestOutputFile::cannotBeMade()
{
    const QString target = path(QStringLiteral("missing/out.csv"));
    OutputFile file(target, m_database);
    QVERIFY(!file.open());
    // Only the start is checked; the reason after it comes from the system.
    QVERIFY2(file.error().startsWith(QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(target))),
             qPrintable(file.error()));
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "TestOutputFile.moc"
