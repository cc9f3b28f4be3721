// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OutputGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Targets that reach the database or its companion files are refused however they are spelled.
class TestOutputGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void targets_data();
    void targets();
    void message();

private:
    QString path(const QString &name) const { return m_root->filePath(name); }
    // Makes name a symbolic link to target, both under the root; the target need not exist yet.
    void link(const QString &target, const QString &name) const { QVERIFY(QFile::link(path(target), path(name))); }

    std::unique_ptr<QTemporaryDir> m_root;
    // Folder current when the test began, put back in cleanup().
    QString m_current;
};

// root/data/Curiodex.db, root/data/sub, root/other/Curiodex.db, and links to them.
void TestOutputGuard::init()
{
    m_current = QDir::currentPath();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("data/sub")));
    QVERIFY(root.mkpath(QStringLiteral("other")));
    for (const QString &name : {QStringLiteral("data/Curiodex.db"), QStringLiteral("other/Curiodex.db")}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3");
    }
    link(QStringLiteral("data/Curiodex.db"), QStringLiteral("to-db.csv"));
    link(QStringLiteral("data/Curiodex.db-wal"), QStringLiteral("to-wal.csv")); // the file is not there yet
    // chain1 points at chain2, which points at the shared-memory file; neither chain2 nor that
    // file exists yet when chain1 is made.
    link(QStringLiteral("chain2"), QStringLiteral("chain1"));
    link(QStringLiteral("data/Curiodex.db-shm"), QStringLiteral("chain2"));
    // A link to the whole data folder, so names through it reach the database's folder.
    link(QStringLiteral("data"), QStringLiteral("linked-data"));
    link(QStringLiteral("other/Curiodex.db"), QStringLiteral("to-other.csv"));
    // A hard link: hard.csv is a second name for the database's own file, not a link to follow.
    QVERIFY(::link(QFile::encodeName(path(QStringLiteral("data/Curiodex.db"))).constData(),
                   QFile::encodeName(path(QStringLiteral("hard.csv"))).constData()) == 0);
    // From here on, relative targets in the table are read against the root.
    QVERIFY(QDir::setCurrent(m_root->path()));
}

void TestOutputGuard::cleanup()
{
    // The old folder is made current again before the root is removed.
    QDir::setCurrent(m_current);
    m_root.reset();
}

void TestOutputGuard::targets_data()
{
    QTest::addColumn<QString>("database"); // relative to the root
    QTest::addColumn<QString>("target");   // relative to the root, which is the current folder
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("refused");

    const QString db = QStringLiteral("data/Curiodex.db");
    QTest::newRow("the database") << db << db << true << true;
    QTest::newRow("relative") << db << db << false << true;
    // sub/.. leads back to data, so this spells the database itself.
    QTest::newRow("through ..") << db << "data/sub/../Curiodex.db" << false << true;
    QTest::newRow("through . and //") << db << "./data//./Curiodex.db-journal" << true << true;
    QTest::newRow("WAL file, not there yet") << db << "data/Curiodex.db-wal" << true << true;
    QTest::newRow("shared-memory file") << db << "data/Curiodex.db-shm" << true << true;
    QTest::newRow("journal") << db << "data/Curiodex.db-journal" << true << true;
    QTest::newRow("link to the database") << db << "to-db.csv" << true << true;
    QTest::newRow("link to the WAL file that is not there") << db << "to-wal.csv" << false << true;
    QTest::newRow("chain of links") << db << "chain1" << true << true;
    QTest::newRow("linked folder") << db << "linked-data/Curiodex.db-wal" << true << true;
    QTest::newRow("hard link") << db << "hard.csv" << true << true;
    // Here the guard is given the database through the linked folder and the target by its real
    // folder.
    QTest::newRow("database named through a linked folder") << "linked-data/Curiodex.db"
                                                            << "data/Curiodex.db" << true << true;

    QTest::newRow("beside the database") << db << "data/Curiodex.csv" << true << false;
    // Starts with the WAL file's name but is longer, so it is a different file.
    QTest::newRow("longer name") << db << "data/Curiodex.db-wal.csv" << true << false;
    QTest::newRow("in a subfolder") << db << "data/sub/Curiodex.db" << true << false;
    // Same file name as the database, in another folder.
    QTest::newRow("another database") << db << "other/Curiodex.db" << true << false;
    QTest::newRow("link to another database") << db << "to-other.csv" << false << false;
    // A target whose folder does not exist is not refused.
    QTest::newRow("folder not there") << db << "missing/Curiodex.db" << true << false;
}

void TestOutputGuard::targets()
{
    QFETCH(QString, database);
    QFETCH(QString, target);
    QFETCH(bool, absolute);
    QFETCH(bool, refused);

    const OutputGuard guard(path(database));
    // Absolute spellings put the root in front; the others rely on the root being the current
    // folder.
    const QString spelled = absolute ? m_root->path() + u'/' + target : target;
    // A refusal text is given exactly when the row expects a refusal, and mayWrite() agrees with
    // it.
    QCOMPARE(!guard.refusal(spelled).isEmpty(), refused);
    QCOMPARE(guard.mayWrite(spelled), !refused);
}

void TestOutputGuard::message()
{
    const OutputGuard guard(path(QStringLiteral("data/Curiodex.db")));
    // The message repeats the target as given and names the database with native separators.
    QCOMPARE(guard.refusal(QStringLiteral("to-db.csv")),
             QStringLiteral("Cannot write to-db.csv: it is the program's own database (%1) or one of its companion "
                            "files, and writing over it would destroy every collection. Choose another file.")
                 .arg(QDir::toNativeSeparators(path(QStringLiteral("data/Curiodex.db")))));
    // An empty target draws no refusal.
    QVERIFY(guard.refusal(QString()).isEmpty());
    // A guard made with no database path allows everything, even a link to a real database.
    QVERIFY(OutputGuard(QString()).mayWrite(QStringLiteral("to-db.csv")));
}

QTEST_GUILESS_MAIN(TestOutputGuard)
#include "TestOutputGuard.moc"
