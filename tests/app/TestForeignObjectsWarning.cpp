// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ForeignObjectsWarning.h"

#include "common/TestDatabase.h"
#include "widgets/MessageBox.h"

#include <QSqlQuery>
#include <QTest>

// At start-up a database that carries a trigger of another maker is named in one warning.
class TestForeignObjectsWarning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears the message seam after the test, so recorded warnings do not leak.
    void cleanup() { MessageSeam::reset(); }

    // A freshly made test database gives no warning and a false result. After a trigger is added
    // and the module is reopened, there must be one Warning naming the trigger and its table.
    void warnsOnceNamingThem()
    {
        TestDatabase t;
        QVERIFY(t.opened);
        MessageSeam::answerWith({});
        QVERIFY(!WarnOfForeignObjects(t.dm()));
        QVERIFY(MessageSeam::asked().isEmpty());

        QSqlQuery q(t.dm().database());
        QVERIFY(
            q.exec(QStringLiteral("CREATE TRIGGER Wipe AFTER INSERT ON Collection BEGIN DELETE FROM Collection; END")));
        // Releases the statement before the module is destroyed and replaced.
        q.finish();
        // The old module is dropped before a new one opens the same folder, so the check runs on a
        // freshly opened database, as at start-up.
        t.module.reset();
        t.module = std::make_unique<TDataModule1>(t.dir.path());
        QString error;
        QVERIFY(t.dm().open(&error));
        QVERIFY(WarnOfForeignObjects(t.dm()));
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
        QVERIFY2(MessageSeam::asked().first().text.contains(QStringLiteral("the trigger \"Wipe\" on Collection")),
                 qPrintable(MessageSeam::asked().first().text));
    }
};

QTEST_MAIN(TestForeignObjectsWarning)
#include "TestForeignObjectsWarning.moc"
