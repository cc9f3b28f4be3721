// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportLayout.h"

#include <QJsonDocument>
#include <QTest>

// A stored layout document: written and read back, older formats brought up to date, newer,
// damaged or misshapen ones refused without touching what was there.
class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip();
    void read_data();
    void read();
};

namespace {
ReportLayout sample()
{
    ReportLayout layout;
    layout.name = QStringLiteral("Dear Things");
    layout.definition.title = QStringLiteral("Dear Things");
    layout.query.setAdvancedSql(QStringLiteral("select Name from Collection"));
    return layout;
}
} // namespace

void TestReportLayout::roundTrip()
{
    const ReportLayout layout = sample();
    const QByteArray bytes = layout.toBytes();
    QVERIFY(bytes.contains("\"schemaVersion\":1"));
    ReportLayout read;
    QString error;
    QVERIFY2(ReportLayout::fromBytes(bytes, &read, &error), qPrintable(error));
    QCOMPARE(read.name, layout.name);
    QCOMPARE(read.definition.title, layout.definition.title);
    QCOMPARE(read.query, layout.query);
    QCOMPARE(read.toBytes(), bytes);
}

void TestReportLayout::read_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name"); // the name read, or "" when refused
    QTest::addColumn<QString>("message");

    QTest::newRow("current") << QByteArray(R"({"schemaVersion": 1, "name": "Mine", "definition": {}})") << "Mine"
                             << "";
    QTest::newRow("format 0, name under its old key")
        << QByteArray(R"({"schemaVersion": 0, "title": "Old One", "definition": {}, "query": {"sql": "select 1"}})")
        << "Old One"
        << "";
    QTest::newRow("newer format") << QByteArray(R"({"schemaVersion": 2, "name": "Future", "definition": {}})") << ""
                                  << "This report was saved by a newer version of Curiodex (layout format 2); this "
                                     "version reads format 1 and older.";
    QTest::newRow("damaged") << QByteArray(R"({"schemaVersion": 1, "name": "Cut)") << ""
                             << "The report layout is damaged:";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << ""
                                   << "This is not a Curiodex report layout: it is not a JSON object.";
    QTest::newRow("no format number") << QByteArray(R"({"name": "X", "definition": {}})") << ""
                                      << "This is not a Curiodex report layout: it has no format number.";
    QTest::newRow("format number not whole") << QByteArray(R"({"schemaVersion": 0.5, "name": "X"})") << ""
                                             << "This is not a Curiodex report layout: it has no format number.";
    QTest::newRow("no name") << QByteArray(R"({"schemaVersion": 1, "definition": {}})") << ""
                             << "The report layout has no name.";
    QTest::newRow("no definition") << QByteArray(R"({"schemaVersion": 1, "name": "X"})") << ""
                                   << "The report layout \"X\" has no layout of bands.";
    QTest::newRow("query of the wrong shape")
        << QByteArray(R"({"schemaVersion": 1, "name": "X", "definition": {}, "query": []})") << ""
        << "The data of the report \"X\" should be an object.";
    QTest::newRow("query with a bad key")
        << QByteArray(R"({"schemaVersion": 1, "name": "X", "definition": {}, "query": {"sort": 1}})") << ""
        << "Report \"X\": The report's data cannot be read: \"sort\" should be a list.";
    QTest::newRow("too large") << QByteArray(9 << 20, ' ') + R"({"schemaVersion": 1, "name": "X", "definition": {}})"
                               << "" << "The report layout takes 10 MB, more than the 8 MB a layout may take.";
}

void TestReportLayout::read()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, name);
    QFETCH(QString, message);
    ReportLayout layout = sample();
    const QByteArray before = layout.toBytes();
    QString error;
    const bool ok = ReportLayout::fromBytes(document, &layout, &error);
    QCOMPARE(ok, !name.isEmpty());
    if (ok) {
        QCOMPARE(layout.name, name);
        QCOMPARE(layout.toJson().value(QStringLiteral("schemaVersion")).toInt(), ReportLayout::CurrentSchemaVersion);
        QVERIFY(!layout.toJson().contains(QStringLiteral("title")));
    } else {
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QCOMPARE(layout.toBytes(), before);
    }
}

QTEST_GUILESS_MAIN(TestReportLayout)
#include "TestReportLayout.moc"
