// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/ListValuesModel.h"
#include "common/TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QTest>

class TestListValuesModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so any locale-dependent text is the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup() { db.reset(); }
    void showsOneFieldOfOneCollection_data();
    void showsOneFieldOfOneCollection();
    void removeValue();
    void failedRemoveKeepsRow();
    void closeResetsListTable();

private:
    QStringList shown(const ListValuesModel &model);
    void exec(const QString &sql);
    std::unique_ptr<TestDatabase> db;
};

void TestListValuesModel::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // "Values" is quoted because VALUES is an SQL keyword. The 'PLATES' row differs from 'Plates'
    // only in letter case.
    exec("INSERT INTO Lists (Collection, DataFieldNumber, \"Values\") VALUES "
         "('Plates', 1, 'Willow'), ('Plates', 2, 'Spode'), ('Plates', 1, 'Asiatic'), ('Stamps', 1, 'Penny'), "
         "('Plates', 32, 'Floral'), ('PLATES', 1, 'Rose')");
}

void TestListValuesModel::exec(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

QStringList TestListValuesModel::shown(const ListValuesModel &model)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0)).toString());
    return values;
}

void TestListValuesModel::showsOneFieldOfOneCollection_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("expected");
    // Rose comes from the 'PLATES' row, so the model matches the collection ignoring case and
    // keeps the insertion order.
    QTest::newRow("Series") << "Plates" << 1 << QStringList{"Willow", "Asiatic", "Rose"};
    QTest::newRow("Manufacturer") << "Plates" << 2 << QStringList{"Spode"};
    QTest::newRow("List5") << "Plates" << 32 << QStringList{"Floral"};
    // Field 13 has no rows in Lists, so the model must simply be empty.
    QTest::newRow("nothing remembered") << "Plates" << 13 << QStringList();
    QTest::newRow("other collection") << "Stamps" << 1 << QStringList{"Penny"};
}

void TestListValuesModel::showsOneFieldOfOneCollection()
{
    QFETCH(QString, collection);
    QFETCH(int, field);
    QFETCH(QStringList, expected);
    ListValuesModel model(db->dm(), collection);
    // The tester checks the model's consistency on every change signal during the test and reports
    // failures through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Showing field 2 first checks that switching fields replaces the rows instead of adding to
    // them.
    model.showField(2);
    model.showField(field);
    QCOMPARE(model.field(), field);
    QCOMPARE(shown(model), expected);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Values"));
    // While a field is shown, the model keeps the shared ListsTable open.
    QVERIFY(db->dm().ListsTable->isOpen());
}

void TestListValuesModel::removeValue()
{
    ListValuesModel model(db->dm(), "Plates");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.showField(1);
    // Row 1 of field 1 is Asiatic, the second of Willow, Asiatic and Rose.
    QCOMPARE(model.value(1), QStringLiteral("Asiatic"));
    QVERIFY(model.removeValue(1));
    QCOMPARE(shown(model), (QStringList{"Willow", "Rose"}));
    QSqlQuery q(db->dm().database());
    // Removal deletes the stored row: no Asiatic remains, and the six rows from init drop to five.
    QVERIFY(q.exec("SELECT count(*) FROM Lists WHERE \"Values\" = 'Asiatic'") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.exec("SELECT count(*) FROM Lists") && q.next());
    QCOMPARE(q.value(0).toInt(), 5);
    // Showing the field again reads the store afresh, so the removed row must not come back.
    model.showField(1);
    QCOMPARE(shown(model), (QStringList{"Willow", "Rose"}));
    // Row 7 is past the two remaining rows, so removal returns false.
    QVERIFY(!model.removeValue(7));
}

void TestListValuesModel::failedRemoveKeepsRow()
{
    exec("CREATE TRIGGER refuse BEFORE DELETE ON Lists BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    ListValuesModel model(db->dm(), "Plates");
    model.showField(1);
    QString error;
    // The trigger makes the delete fail. removeValue returns false and passes the store's message
    // out through the error pointer.
    QVERIFY(!model.removeValue(0, &error));
    QVERIFY2(error.contains(QStringLiteral("disk is full")), qPrintable(error));
    // The model keeps the row when the store refuses the delete.
    QCOMPARE(shown(model), (QStringList{"Willow", "Asiatic", "Rose"}));
}

void TestListValuesModel::closeResetsListTable()
{
    Table &lists = *db->dm().ListsTable;
    {
        ListValuesModel model(db->dm(), "Plates");
        model.showField(1);
        // close empties the model and resets the shared table: it is closed and has no filter.
        model.close();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!lists.isOpen());
        QVERIFY(!lists.filtered());
        QVERIFY(lists.filter().isEmpty());
        // The table is opened again here, so the model's destructor has an open table to reset.
        model.showField(2);
    }
    QVERIFY(!lists.isOpen()); // also when the model goes
    QVERIFY(lists.filter().isEmpty());
}

QTEST_GUILESS_MAIN(TestListValuesModel)
#include "TestListValuesModel.moc"
