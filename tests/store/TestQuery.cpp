// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "store/StoreError.h"

#include <QTest>

// Tests of Query: statements given as data rows, statements that must be refused, the importer's
// update statement and a delete, each run against a database that init rebuilds.
class TestQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Destroys the TestDatabase after each test function, so changes such as the delete in
    // deleteStatement do not carry over into the next one.
    void cleanup() { db.reset(); }
    void statements_data();
    void statements();
    void badStatements_data();
    void badStatements();
    void importerUpdate();
    void deleteStatement();

private:
    std::unique_ptr<TestDatabase> db;
};

void TestQuery::init()
{
    // Each test function starts from a new database, and the checks stop here if it did not open.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Figurines"));
    db->addCollection(QStringLiteral("Stamps"));
    // Four items: three Figurines and one Stamps. The names mix case (apple, Anchor, bell), so the
    // Order By rows below show that name order ignores case: Anchor, apple, bell, Penny Black.
    // bell has no RetailPrice.
    db->addItem("Figurines", {{"Name", "apple"}, {"RetailPrice", "1.25"}, {"CurrentValue", "2"}});
    db->addItem("Figurines", {{"Name", "Anchor"}, {"RetailPrice", "10"}});
    db->addItem("Figurines", {{"Name", "bell"}});
    db->addItem("Stamps", {{"Name", "Penny Black"}, {"RetailPrice", "1000.5"}});
}

using Params = QVariantMap;

// Each row gives the statement as lines, its named parameters, one column to read, and that
// column's value for every result row in order.
void TestQuery::statements_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("expected"); // column values of every row, in order

    // Lower-case keywords and the table name collection still reach the Collection table, and the
    // expected order shows case being ignored.
    QTest::newRow("default items statement") << QStringList{"select * from collection", "Order By Name"} << Params{}
                                             << "Name" << QStringList{"Anchor", "apple", "bell", "Penny Black"};
    // For Stamps, the 21 expected values show that sorting by TopPosition and then LeftPosition
    // gives the fields in DataFieldNumber order.
    QTest::newRow("layout page 1") << QStringList{"Select * From FieldSetup",
                                                  "Where Collection = :CollectionName and DataFieldNumber < 21",
                                                  "Order By TopPosition, LeftPosition"}
                                   << Params{{"CollectionName", "Stamps"}} << "DataFieldNumber"
                                   << QStringList{"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                                  "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
    // Twelve field numbers are asked for, and the labels of the Figurines setup come back in
    // DataFieldNumber order.
    QTest::newRow("list field labels")
        << QStringList{"Select * From FieldSetup",  "Where Collection = :CollectionName", "And (DataFieldNumber = 1",
                       "Or   DataFieldNumber = 2",  "Or   DataFieldNumber = 10",          "Or   DataFieldNumber = 11",
                       "Or   DataFieldNumber = 12", "Or   DataFieldNumber = 13",          "Or   DataFieldNumber = 19",
                       "Or   DataFieldNumber = 28", "Or   DataFieldNumber = 29",          "Or   DataFieldNumber = 30",
                       "Or   DataFieldNumber = 31", "Or   DataFieldNumber = 32)",         "Order by DataFieldNumber"}
        << Params{{"CollectionName", "Figurines"}} << "DataFieldLabel"
        << QStringList{"Series",   "Manufacturer", "Item Condition", "Box Condition", "Location", "Color",
                       "Material", "List1",        "List2",          "List3",         "List4",    "List5"};
    // RetailPrice reads back as text: the stored 10 as 10.00, 1.25 unchanged, and an empty string
    // for bell, which has no price.
    QTest::newRow("report by collection")
        << QStringList{"Select * From Collection", "Where Collection = :Collection", "Order By Name"}
        << Params{{"Collection", "Figurines"}} << "RetailPrice" << QStringList{"10.00", "1.25", ""};
    // The only Int parameter in the data. ID 2 is Anchor, the second item added in init.
    QTest::newRow("single item by id") << QStringList{"Select * From Collection", "Where ID = :ID"} << Params{{"ID", 2}}
                                       << "Name" << QStringList{"Anchor"};
    // Collection comes first in the order, so the Figurines items come before the Stamps item.
    QTest::newRow("value details over collections")
        << QStringList{"Select Collection, Name, RetailPrice, PurchasePrice, CurrentValue, InsuredValue From "
                       "Collection",
                       "Order By Collection, Name"}
        << Params{} << "Name" << QStringList{"Anchor", "apple", "bell", "Penny Black"};
    // Two Like patterns, one for each case of the first letter, so Anchor and apple match and bell
    // does not.
    QTest::newRow("alphabetical page with like")
        << QStringList{"Select Name, Series, Manufacturer, RetailPrice", "From Collection",
                       "Where (Collection = :Collection) And", "(Name Like :LowerName or Name Like :UpperName)",
                       "Order By Name"}
        << Params{{"Collection", "Figurines"}, {"LowerName", "a%"}, {"UpperName", "A%"}} << "Name"
        << QStringList{"Anchor", "apple"};
    // The parameter value is stamps and the table is named FIELDSETUP, so both must match
    // regardless of case. The range leaves fields 43 and 44.
    QTest::newRow("less and greater than, table name in any case")
        << QStringList{"select DataFieldLabel from FIELDSETUP", "where DataFieldNumber > 42 and DataFieldNumber < 45",
                       "and Collection = :c"}
        << Params{{"c", "stamps"}} << "DataFieldLabel" << QStringList{"Checkbox1", "Checkbox2"};
}

// Runs one data row through the whole cycle: setSql, prepare, bind, open, step to eof, then
// recordCount, first, close and unprepare.
void TestQuery::statements()
{
    QFETCH(QStringList, lines);
    QFETCH(Params, params);
    QFETCH(QString, column);
    QFETCH(QStringList, expected);
    Query &q = *db->dm().CollectionsQuery;
    q.setSql(lines);
    // Parameters are bound after prepare and before open.
    q.prepare();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Only Int values go through setParamInt. Every other QVariant, such as the strings in the
        // rows, is bound as text.
        if (it.value().typeId() == QMetaType::Int)
            q.setParamInt(it.key(), it.value().toInt());
        else
            q.setParamText(it.key(), it.value().toString());
    }
    q.open();
    QStringList values;
    // Reads the column from each row until eof. An empty result leaves values empty.
    for (; !q.eof(); q.next())
        values.append(q.fieldText(column));
    QCOMPARE(values, expected);
    QCOMPARE(q.recordCount(), expected.size());
    // Rewinding with first leaves eof set only when the result has no rows.
    q.first();
    QCOMPARE(q.eof(), expected.isEmpty());
    q.close();
    q.unprepare();
}

// Three statements that open must refuse: no lines at all, an unknown table and a misspelt
// keyword.
void TestQuery::badStatements_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("unknown table") << QStringList{"select * from Nowhere"};
    QTest::newRow("syntax") << QStringList{"select * form Collection"};
}

void TestQuery::badStatements()
{
    QFETCH(QStringList, lines);
    // FieldSetupQuery is used so that the last step can run a good statement on FieldSetup with
    // the same object.
    Query &q = *db->dm().FieldSetupQuery;
    q.setSql(lines);
    // open is called without prepare. It must throw StoreError, and the message must quote the
    // statement's lines joined by newlines.
    try {
        q.open();
        QFAIL("the statement ran");
    } catch (const StoreError &e) {
        QVERIFY2(e.text().contains(lines.join(u'\n')), qPrintable(e.text()));
    }
    // A failed open leaves the query closed, and the same object must still run a good statement
    // afterwards.
    QVERIFY(!q.isOpen());
    q.setSql({"select * from FieldSetup"});
    q.open();
    // The test database holds 92 FieldSetup rows; deleteStatement shows that 46 of them belong to
    // Stamps.
    QCOMPARE(q.recordCount(), 92);
}

// Checks the shape of the importer's update statement line by line, then runs it through
// ImporterQuery on one item.
void TestQuery::importerUpdate()
{
    const QStringList lines = TDataModule1::importerStatement();
    QCOMPARE(lines.first(), QStringLiteral("update collection"));
    QCOMPARE(lines.at(1), QStringLiteral("set"));
    QCOMPARE(lines.at(2), QStringLiteral("Name = :Name,"));
    QCOMPARE(lines.at(3), QStringLiteral("Collection = :Collection,"));
    const int weight = int(lines.indexOf(QStringLiteral("Weight = :Weight,")));
    QCOMPARE(lines.at(weight + 1), QStringLiteral("DMeasure = :DMeasure,"));
    QCOMPARE(lines.at(weight + 2), QStringLiteral("WMeasure = :WMeasure,"));
    // Notes is the last assignment and has no trailing comma, since the last two lines are the
    // where line and ID.
    QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("Notes = :Notes"));
    QCOMPARE(lines.last(), QStringLiteral("ID = :ID"));
    QCOMPARE(lines.size(), 2 + 48 + 2); // update, set, 48 assignments, where, ID

    Query &q = *db->dm().ImporterQuery;
    // ImporterQuery already holds this statement, so no setSql is needed before prepare.
    QCOMPARE(q.sql(), lines);
    q.prepare();
    // Binds empty text to every item column except ID and those whose names start with Image. The
    // calls below then overwrite five of them and bind ID as an int.
    for (const QString &column : FieldCatalogue::itemColumns()) {
        if (column != u"ID" && !column.startsWith(u"Image"))
            q.setParamText(column, QString());
    }
    q.setParamText("Name", QStringLiteral("Updated"));
    q.setParamText("Collection", QStringLiteral("Figurines"));
    // A negative price with four decimals, which must read back unchanged through fieldMoney.
    q.setParamText("RetailPrice", QStringLiteral("-12.3456"));
    q.setParamText("Check2", QStringLiteral("True"));
    q.setParamText("Notes", QStringLiteral("line 1\nline 2"));
    q.setParamInt("ID", 3);
    // Exactly one row is changed: ID 3, the bell item.
    QCOMPARE(q.execSql(), 1);

    // The result is read back through CollectionsTable, so the checks cover what was stored rather
    // than what the query was given.
    Table &t = *db->dm().CollectionsTable;
    t.open();
    QVERIFY(t.locate("ID", 3));
    QCOMPARE(t.fieldText("Name"), QStringLiteral("Updated"));
    QCOMPARE(t.fieldMoney("RetailPrice").toPlainString(), QStringLiteral("-12.3456"));
    QCOMPARE(t.fieldBool("Check2"), true);
    QCOMPARE(t.fieldText("Notes"), QStringLiteral("line 1\nline 2"));
}

void TestQuery::deleteStatement()
{
    Query &q = *db->dm().FieldSetupQuery;
    q.setSql({"Delete From FieldSetup Where Collection = :CollName"});
    q.prepare();
    q.setParamText("CollName", QStringLiteral("Stamps"));
    // Deleting the Stamps setup removes 46 rows, leaving the other 46 of the 92.
    QCOMPARE(q.execSql(), 46);
    q.unprepare();
    // The query is unprepared and cleared before it is reused for a plain select that opens
    // without prepare.
    q.clearSql();
    q.setSql({"select * from FieldSetup"});
    q.open();
    QCOMPARE(q.recordCount(), 46);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "TestQuery.moc"
