// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportLayout.h"
#include "reports/custom/ReportQuery.h"
#include "reports/custom/ReportQueryJson.h"
#include "reports/custom/ReportQuerySource.h"
#include "reports/engine/ReportPages.h"
#include "store/Money.h"
#include "store/QueryStop.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <thread>

Q_DECLARE_METATYPE(QueryCondition)

// A custom report's data: what the dictionary allows, the statement it makes, the rows it reads
// through its read-only connection, and its JSON form.
class TestReportQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void storedQueryProblems();
    void rows_data();
    void rows();
    void rowValues();
    void sortedInTheTextOrder();
    void advancedSqlReads();
    void advancedSqlTakesTheCollection();
    void advancedSqlRefused_data();
    void advancedSqlRefused();
    void functionsOfReading();
    void runawayQueryStops_data();
    void runawayQueryStops();
    void jsonRoundTrip();
    void jsonRefused_data();
    void jsonRefused();

private:
    // Names of the rows the query reads, in order; "error: ..." when it cannot run.
    QStringList names(const ReportQuery &query);
    int itemCount();

    std::unique_ptr<TestDatabase> m_db;
    DataDictionary m_dictionary;
};

namespace {
using Op = QueryCondition::Operator;
using Join = QueryCondition::Join;

QueryCondition when(const QString &column, Op op, const QString &value = {}, Join join = Join::And)
{
    return {join, column, op, value};
}
} // namespace

void TestReportQuery::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addCollection(QStringLiteral("Stamps"));
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.01"}, {"Check1", "True"}});
    m_db->addItem(QStringLiteral("Coins"),
                  {{"Name", "O'Brien's Crown"}, {"RetailPrice", "1234.5"}, {"Series", "Irish"}});
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "dollar"}, {"RetailPrice", "1.00"}, {"Series", "100%_pure"}});
    m_db->addItem(QStringLiteral("Stamps"), {{"Name", "Blue Mauritius"}, {"Notes", "rare"}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
}

void TestReportQuery::cleanup()
{
    m_db.reset();
}

QStringList TestReportQuery::names(const ReportQuery &query)
{
    QString error;
    std::unique_ptr<ReportQuerySource> source =
        ReportQuerySource::open(m_db->dm().databasePath(), m_dictionary, query, &error);
    if (!source)
        return {QStringLiteral("error: ") + error};
    QStringList list;
    ReportRow row;
    while (source->next(&row))
        list.append(row.text(QStringLiteral("Name")));
    if (!source->error().isEmpty())
        list.append(QStringLiteral("error: ") + source->error());
    return list;
}

int TestReportQuery::itemCount()
{
    QSqlQuery q(m_db->dm().database());
    return q.exec(QStringLiteral("SELECT count(*) FROM Collection")) && q.next() ? q.value(0).toInt() : -1;
}

void TestReportQuery::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QueryCondition>("condition");
    QTest::addColumn<QString>("message");

    QTest::newRow("ID shown") << "column" << when("ID", Op::Equal) << "The field \"ID\" cannot be shown in a report.";
    QTest::newRow("unknown column") << "column" << when("Colour", Op::Equal) << "There is no field named \"Colour\".";
    QTest::newRow("ID searched") << "condition" << when("ID", Op::Equal, "1")
                                 << "The field \"ID\" cannot be used in a condition.";
    QTest::newRow("Notes searched") << "condition" << when("Notes", Op::Contains, "x")
                                    << "The field \"Notes\" cannot be used in a condition.";
    QTest::newRow("amount that is none") << "condition" << when("RetailPrice", Op::Less, "cheap")
                                         << "\"cheap\" is not an amount; the field \"Retail Price\" holds amounts.";
    QTest::newRow("amount contains")
        << "condition" << when("RetailPrice", Op::Contains, "1")
        << "\"contains\" and \"begins with\" apply to text; the field \"Retail Price\" does not hold text.";
    QTest::newRow("yes/no ordered") << "condition" << when("Check1", Op::Greater, "yes")
                                    << "is yes or no; compare it with = or <>.";
    QTest::newRow("yes/no value") << "condition" << when("Check1", Op::Equal, "maybe") << "\"maybe\" is not yes or no";
    QTest::newRow("ID sorted") << "sort" << when("ID", Op::Equal)
                               << "The field \"ID\" cannot be used to sort a report.";
    QTest::newRow("picture sorted") << "sort" << when("Image1", Op::Equal)
                                    << "The field \"Image1\" cannot be used to sort a report.";
    QTest::newRow("Notes sorted") << "sort" << when("Notes", Op::Equal)
                                  << "The field \"Notes\" cannot be used to sort a report.";
}

void TestReportQuery::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QueryCondition, condition);
    QFETCH(QString, message);
    ReportQuery query;
    QString error;
    const bool added = kind == u"column"      ? query.addColumn(m_dictionary, condition.column, &error)
                       : kind == u"condition" ? query.addCondition(m_dictionary, condition, &error)
                                              : query.addSortKey(m_dictionary, {condition.column, false}, &error);
    QVERIFY(!added);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(query, ReportQuery());
}

void TestReportQuery::storedQueryProblems()
{
    ReportQuery query;
    QString error;
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("collection name"), &error));
    QCOMPARE(query.columns(), QStringList{QStringLiteral("Collection")});
    QVERIFY(!query.addColumn(m_dictionary, QStringLiteral("Collection"), &error));
    QVERIFY(query.problems(m_dictionary).isEmpty());

    const QJsonObject stored{{"columns", QJsonArray{"Name", "ID"}},
                             {"conditions", QJsonArray{QJsonObject{{"column", "Notes"}, {"operator", "contains"}}}},
                             {"sort", QJsonArray{QJsonObject{{"column", "Image2"}}}}};
    QVERIFY2(ReportQueryJson::fromJson(stored, &query, &error), qPrintable(error));
    QCOMPARE(query.problems(m_dictionary), (QStringList{"The field \"ID\" cannot be shown in a report.",
                                                        "The field \"Notes\" cannot be used in a condition.",
                                                        "The field \"Image2\" cannot be used to sort a report."}));
    QCOMPARE(names(query), QStringList{"error: The field \"ID\" cannot be shown in a report."});
}

void TestReportQuery::rows_data()
{
    QTest::addColumn<QList<QueryCondition>>("conditions");
    QTest::addColumn<QString>("sortColumn");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    const QStringList all{"Penny", "O'Brien's Crown", "dollar", "Blue Mauritius"};
    QTest::newRow("every collection") << QList<QueryCondition>{} << "" << false << all;
    QTest::newRow("one collection") << QList<QueryCondition>{when("Collection Name", Op::Equal, "STAMPS")} << ""
                                    << false << QStringList{"Blue Mauritius"};
    QTest::newRow("the collection it runs for")
        << QList<QueryCondition>{when("Collection Name", Op::Equal, ":Collection")} << "Name" << false
        << QStringList{"dollar", "O'Brien's Crown", "Penny"};
    QTest::newRow("apostrophes as typed") << QList<QueryCondition>{when("Name", Op::Equal, "o'brien's crown")} << ""
                                          << false << QStringList{"O'Brien's Crown"};
    QTest::newRow("contains, wildcards as typed")
        << QList<QueryCondition>{when("Series", Op::Contains, "0%_p")} << "" << false << QStringList{"dollar"};
    QTest::newRow("begins with") << QList<QueryCondition>{when("Name", Op::BeginsWith, "o'b")} << "" << false
                                 << QStringList{"O'Brien's Crown"};
    QTest::newRow("amount exact") << QList<QueryCondition>{when("RetailPrice", Op::Equal, "$1,234.50")} << "" << false
                                  << QStringList{"O'Brien's Crown"};
    QTest::newRow("amount below, none counts as 0") << QList<QueryCondition>{when("RetailPrice", Op::Less, "1")}
                                                    << "Name" << false << QStringList{"Blue Mauritius", "Penny"};
    QTest::newRow("yes/no") << QList<QueryCondition>{when("Check1", Op::Equal, "Yes")} << "" << false
                            << QStringList{"Penny"};
    QTest::newRow("yes/no, none is no") << QList<QueryCondition>{when("Check1", Op::NotEqual, "true")} << "" << false
                                        << QStringList{"O'Brien's Crown", "dollar", "Blue Mauritius"};
    QTest::newRow("equal to nothing") << QList<QueryCondition>{when("Series", Op::Equal)} << "" << false
                                      << QStringList{"Penny", "Blue Mauritius"};
    QTest::newRow("is empty") << QList<QueryCondition>{when("Series", Op::IsEmpty)} << "Name" << false
                              << QStringList{"Blue Mauritius", "Penny"};
    QTest::newRow("and before or") << QList<QueryCondition>{when("Collection", Op::Equal, "Coins"),
                                                            when("Series", Op::IsNotEmpty),
                                                            when("Name", Op::Equal, "Penny", Join::Or)}
                                   << "Name" << false << QStringList{"dollar", "O'Brien's Crown", "Penny"};
    QTest::newRow("sorted by amount, descending")
        << QList<QueryCondition>{} << "Retail Price" << true
        << QStringList{"O'Brien's Crown", "dollar", "Penny", "Blue Mauritius"};
    QTest::newRow("text sorted without case") << QList<QueryCondition>{} << "Name" << false
                                              << QStringList{"Blue Mauritius", "dollar", "O'Brien's Crown", "Penny"};
}

void TestReportQuery::rows()
{
    QFETCH(QList<QueryCondition>, conditions);
    QFETCH(QString, sortColumn);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    ReportQuery query;
    QString error;
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    for (const QueryCondition &c : conditions)
        QVERIFY2(query.addCondition(m_dictionary, c, &error), qPrintable(error));
    if (!sortColumn.isEmpty())
        QVERIFY2(query.addSortKey(m_dictionary, {sortColumn, descending}, &error), qPrintable(error));
    QCOMPARE(names(query), expected);

    BuiltQuery built;
    QVERIFY(query.build(m_dictionary, &built, &error));
    for (const QueryCondition &c : conditions)
        if (c.value.size() > 3)
            QVERIFY2(!built.sql.contains(c.value), qPrintable(built.sql)); // values are bound, never pasted
}

void TestReportQuery::sortedInTheTextOrder()
{
    // Text sort keys use the program's text order, the one of the browse grid and the item form:
    // the rows come as they do there.
    ReportQuery query;
    QString error;
    QVERIFY(query.addSortKey(m_dictionary, {QStringLiteral("Collection Name"), false}, &error));
    QVERIFY(query.addSortKey(m_dictionary, {QStringLiteral("Name"), false}, &error));
    BuiltQuery built;
    QVERIFY2(query.build(m_dictionary, &built, &error), qPrintable(error));
    QVERIFY2(built.sql.contains(QStringLiteral("\"Name\" COLLATE LOCALE")), qPrintable(built.sql));
    QCOMPARE(names(query), (QStringList{"dollar", "O'Brien's Crown", "Penny", "Blue Mauritius"}));
}

void TestReportQuery::rowValues()
{
    ReportQuery query;
    QString error;
    for (const char *column : {"Name", "RetailPrice", "Check1", "Notes"})
        QVERIFY(query.addColumn(m_dictionary, QString::fromLatin1(column), &error));
    QVERIFY(query.addSortKey(m_dictionary, {QStringLiteral("Name"), false}, &error));
    std::unique_ptr<ReportQuerySource> source =
        ReportQuerySource::open(m_db->dm().databasePath(), m_dictionary, query, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(source->columns(), (QStringList{"Name", "RetailPrice", "Check1", "Notes"}));
    ReportRow row;
    QVERIFY(source->next(&row)); // Blue Mauritius: no amount, not checked
    QCOMPARE(row.value(QStringLiteral("RetailPrice")).value<Money>(), Money());
    QCOMPARE(row.value(QStringLiteral("Check1")), QVariant(false));
    QCOMPARE(row.text(QStringLiteral("Notes")), QStringLiteral("rare"));
    QVERIFY(source->next(&row) && source->next(&row));
    QCOMPARE(row.text(QStringLiteral("Name")), QStringLiteral("O'Brien's Crown"));
    QCOMPARE(row.value(QStringLiteral("RetailPrice")).value<Money>(), Money::fromUnits(12345000));
    QVERIFY(source->next(&row));
    QCOMPARE(row.value(QStringLiteral("Check1")), QVariant(true));
    QVERIFY(!source->next(&row));
    QVERIFY(source->error().isEmpty());
}

void TestReportQuery::advancedSqlReads()
{
    ReportQuery query;
    query.setAdvancedSql(
        QStringLiteral("select Name, RetailPrice from Collection where RetailPrice > 1000000 -- over 100.00\n;"));
    QString error;
    const QStringList connections = QSqlDatabase::connectionNames();
    std::unique_ptr<ReportQuerySource> source =
        ReportQuerySource::open(m_db->dm().databasePath(), m_dictionary, query, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections.size() + 1);
    QCOMPARE(source->columns(), (QStringList{"Name", "RetailPrice"}));
    ReportRow row;
    QVERIFY(source->next(&row));
    QCOMPARE(row.value(QStringLiteral("RetailPrice")).value<Money>(), Money::fromUnits(12345000));
    QVERIFY(!source->next(&row));
    source.reset();
    QCOMPARE(QSqlDatabase::connectionNames(), connections); // its own connection is gone with it
}

void TestReportQuery::advancedSqlTakesTheCollection()
{
    ReportQuery query;
    query.setAdvancedSql(QStringLiteral("SELECT Name FROM Collection WHERE Collection <> :Collection ORDER BY Name"));
    QCOMPARE(names(query), QStringList{"Blue Mauritius"});
    query.setAdvancedSql(QStringLiteral("SELECT Name FROM Collection WHERE Collection = :CollectionName"));
    QCOMPARE(names(query), QStringList()); // another name is not the collection's: it stays unbound
}

void TestReportQuery::advancedSqlRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");

    const QString writes = QStringLiteral("A report can only read data; this statement would change it.");
    const QString several = QStringLiteral("A report's statement can only be one statement");
    QTest::newRow("delete") << "delete from Collection" << writes;
    QTest::newRow("select, then delete") << "select 1; delete from Collection" << several;
    QTest::newRow("update") << "update Collection set Name = 'x'" << writes;
    QTest::newRow("insert") << "insert into Collection (Name) values ('x')" << writes;
    QTest::newRow("drop") << "drop table Collection" << writes;
    QTest::newRow("attach") << "attach database '/tmp/curiodex-other.db' as other" << writes;
    QTest::newRow("pragma") << "pragma writable_schema=1" << writes;
    QTest::newRow("vacuum into") << "vacuum into '/tmp/curiodex-copy.db'" << writes;
    QTest::newRow("temporary table") << "create temp table t (a)" << writes;
    QTest::newRow("not a statement") << "selec Name from Collection"
                                     << "The report's statement cannot be used:";
    const QString function = QStringLiteral("A report's statement may call only the functions that reading needs; ");
    QTest::newRow("pointer handed out") << "select fts3_tokenizer('simple')" << function + "fts3_tokenizer is not";
    QTest::newRow("extension loading") << "select load_extension('x')" << function + "load_extension is not";
    QTest::newRow("function in a condition")
        << "select Name from Collection where randomblob(1000000000) = 1" << function + "randomblob is not";
    const QString settings = QStringLiteral("A report's statement cannot read the database's settings; ");
    QTest::newRow("table of settings") << "select name from pragma_table_info('Collection')"
                                       << settings + "pragma_table_info is not allowed.";
    QTest::newRow("setting in a join") << "select Name from Collection, pragma_user_version"
                                       << settings + "pragma_user_version is not allowed.";
    QTest::newRow("reading a setting") << "pragma user_version" << settings + "PRAGMA user_version is not allowed.";
}

void TestReportQuery::advancedSqlRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    const QByteArray before = QJsonDocument(QJsonArray::fromStringList(names(ReportQuery()))).toJson();
    ReportQuery query;
    query.setAdvancedSql(sql);
    const QStringList result = names(query);
    QCOMPARE(result.size(), 1);
    QVERIFY2(result.front().startsWith(QStringLiteral("error: ") + message), qPrintable(result.front()));
    QCOMPARE(QJsonDocument(QJsonArray::fromStringList(names(ReportQuery()))).toJson(), before);
    QCOMPARE(itemCount(), 4);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/curiodex-copy.db")));
}

void TestReportQuery::functionsOfReading()
{
    ReportQuery query;
    query.setAdvancedSql(
        QStringLiteral("select upper(substr(Name, 1, 3)) || printf('%d', length(Name)) as Name, count(*) over () as n, "
                       "ifnull(Series, '') like '%i%' as s, date('2024-01-31', '+1 day') as d, round(abs(-2.5)) as r, "
                       "coalesce(nullif(trim(Name), ''), 'x') as c, (select total(RetailPrice) from Collection) as t "
                       "from Collection where Collection = 'Coins' order by ID"));
    QCOMPARE(names(query), (QStringList{"PEN5", "O'B15", "DOL6"}));
}

void TestReportQuery::runawayQueryStops_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("cancelled"); // else stopped by its time limit
    const QString endless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ");
    QTest::newRow("rows without end, time limit") << endless + "SELECT n AS Name FROM r" << false;
    QTest::newRow("no row ever, time limit") << endless + "SELECT n AS Name FROM r WHERE n < 0" << false;
    QTest::newRow("no row ever, cancelled") << endless + "SELECT n AS Name FROM r WHERE n < 0" << true;
    QTest::newRow("rows without end, cancelled") << endless + "SELECT n AS Name FROM r" << true;
}

void TestReportQuery::runawayQueryStops()
{
    QFETCH(QString, sql);
    QFETCH(bool, cancelled);
    ReportLayout layout;
    layout.name = QStringLiteral("Endless");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 0.25;
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0)};
    layout.definition.bands = {detail};
    layout.query.setAdvancedSql(sql);
    auto stop = std::make_shared<QueryStop>();
    if (!cancelled)
        stop->setTimeLimit(std::chrono::milliseconds(50));
    QString error;
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), m_dictionary, layout, QStringLiteral("Coins"), &error, stop);
    QVERIFY2(pages, qPrintable(error));
    // Cancel comes from another thread while this one lays out the pages, as in the preview.
    std::thread canceller;
    if (cancelled)
        canceller = std::thread([&pages] { pages->cancel(); });
    const int count = pages->count();
    if (canceller.joinable())
        canceller.join();
    QVERIFY(pages->stopped());
    QCOMPARE(pages->error(), cancelled ? QStringLiteral("The query was stopped.")
                                       : QStringLiteral("The query was stopped after 0.05 seconds."));
    QVERIFY(count >= 0);
    QCOMPARE(itemCount(), 4);
}

void TestReportQuery::jsonRoundTrip()
{
    ReportQuery query;
    QString error;
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    QVERIFY(query.addCondition(m_dictionary, when("Series", Op::BeginsWith, "Ir"), &error));
    QVERIFY(query.addCondition(m_dictionary, when("RetailPrice", Op::IsNotEmpty, {}, Join::Or), &error));
    QVERIFY(query.addSortKey(m_dictionary, {QStringLiteral("RetailPrice"), true}, &error));
    query.setAdvancedSql(QStringLiteral("select 1"));
    ReportQuery read;
    QVERIFY2(ReportQueryJson::fromJson(ReportQueryJson::toJson(query), &read, &error), qPrintable(error));
    QCOMPARE(read, query);
    QVERIFY(ReportQueryJson::fromJson(QJsonObject(), &read, &error));
    QCOMPARE(read, ReportQuery());
}

void TestReportQuery::jsonRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("columns not a list") << QByteArray(R"({"columns": "Name"})") << "\"columns\" should be a list.";
    QTest::newRow("column not text") << QByteArray(R"({"columns": [3]})") << "Column 1 should be the name of a field.";
    QTest::newRow("unknown operator") << QByteArray(R"({"conditions": [{"column": "Name", "operator": "~"}]})")
                                      << "Condition 1: unknown operator \"~\".";
    QTest::newRow("unknown join") << QByteArray(
                                         R"({"conditions": [{"column": "Name", "operator": "=", "join": "xor"}]})")
                                  << "Condition 1: \"join\" is \"and\" or \"or\", not \"xor\".";
    QTest::newRow("condition without field")
        << QByteArray(R"({"conditions": [{"operator": "="}]})") << "Condition 1: it names no field.";
    QTest::newRow("value not text") << QByteArray(
                                           R"({"conditions": [{"column": "Name", "operator": "=", "value": 1}]})")
                                    << "Condition 1: \"value\" should be a text.";
    QTest::newRow("unknown order") << QByteArray(R"({"sort": [{"column": "Name", "order": "up"}]})")
                                   << "Sort key 1: \"order\" is \"ascending\" or \"descending\", not \"up\".";
    QTest::newRow("sql not text") << QByteArray(R"({"sql": {}})") << "\"sql\" should be a text.";
}

void TestReportQuery::jsonRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    ReportQuery query;
    QString error;
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("Series"), &error));
    const ReportQuery before = query;
    QVERIFY(!ReportQueryJson::fromJson(QJsonDocument::fromJson(json).object(), &query, &error));
    QCOMPARE(error, QStringLiteral("The report's data cannot be read: ") + message);
    QCOMPARE(query, before);
}

QTEST_MAIN(TestReportQuery) // laying out pages measures text
#include "TestReportQuery.moc"
