// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataModuleOpening.h"
#include "common/TestDatabase.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestDataModuleOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt warns when a connection is used from, or moved by, a thread it does not belong to.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("thread"))); }
    void opensAndHandsTheConnectionOver_data();
    void opensAndHandsTheConnectionOver();
    void failureIsGivenBackToTheMainThread();
};

void TestDataModuleOpening::opensAndHandsTheConnectionOver_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new database") << false;
    QTest::newRow("database opened before") << true;
}

// The data module opens on a thread of its own; afterwards the main thread uses the connection
// as if it had opened it itself, and the designer's tables are there.
void TestDataModuleOpening::opensAndHandsTheConnectionOver()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    if (existing) {
        TDataModule1 before(dir.path());
        QString error;
        QVERIFY2(before.open(&error), qPrintable(error));
    }
    TDataModule1 dm(dir.path());
    DataModuleOpening opening(dm);
    const DataModuleOpening::Result result = opening.finish();
    QVERIFY2(result.opened, qPrintable(result.error));
    QCOMPARE(result.failures, QStringList());
    QVERIFY(dm.isOpen());
    QCOMPARE(dm.database().driver()->thread(), QThread::currentThread());
    for (const char *table : {"FolderTable", "ItemTable", "GridTable", "Collection"})
        QVERIFY2(dm.tableExists(QString::fromLatin1(table)), table);
    Table &options = *dm.OptionsTable;
    options.open();
    QCOMPARE(options.recordCount(), 1);
    options.close();
    QSqlQuery insert(dm.database());
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO GridTable VALUES ('Figurines', '1;2')")));
    QVERIFY(dm.reopen(nullptr));
}

void TestDataModuleOpening::failureIsGivenBackToTheMainThread()
{
    QTemporaryDir parent;
    TDataModule1 dm(UncreatableFolder(parent));
    DataModuleOpening opening(dm);
    const DataModuleOpening::Result result = opening.finish();
    QVERIFY(!result.opened);
    QVERIFY2(result.error.contains(QStringLiteral("could not be created")), qPrintable(result.error));
    QVERIFY(!dm.isOpen());
}

QTEST_GUILESS_MAIN(TestDataModuleOpening)
#include "TestDataModuleOpening.moc"
