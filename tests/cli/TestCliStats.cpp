// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>

// curiodex-cli stats run as a process: exact figures for programs, a chart without a window.
class TestCliStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void help();
    void jsonOfAGrouping();
    void chartAsSvg();
    void mistakes_data();
    void mistakes();

private:
    // Outcome of one CLI run: stdout stays raw bytes for JSON parsing and prefix checks, stderr is
    // decoded as UTF-8 for message comparisons.
    struct Run
    {
        // -1 stands for a timeout or a crash, never a real exit code, so any exit-code check
        // against 0, 1 or 2 then fails.
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    Run run(const StatisticsFixture &f, QStringList arguments);
};

void TestCliStats::initTestCase()
{
    // Sets the locale only for this test process; the CLI is started as a separate process, so
    // figures such as "2.50" come from its own formatting.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Fails at once, with the expected path as the message, when the CLI binary is missing, so no
    // row later fails for an unrelated reason.
    QVERIFY2(QFile::exists(QStringLiteral(CURIODEX_CLI)), CURIODEX_CLI);
}

// The two prepends run in reverse, so {"stats"} becomes {"--data-dir", dir, "stats"} and the CLI
// reads the fixture's database.
TestCliStats::Run TestCliStats::run(const StatisticsFixture &f, QStringList arguments)
{
    arguments.prepend(f.db.dir.path());
    arguments.prepend(QStringLiteral("--data-dir"));
    QProcess process;
    // A chart needs fonts and so a GUI application, which wants a runtime folder of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), f.db.dir.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CURIODEX_CLI), arguments);
    // With stdin closed, a CLI that tried to read input would get end-of-file instead of waiting
    // until the timeout.
    process.closeWriteChannel();
    // After 120 s the default Run is returned: exit code -1 and empty outputs.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCliStats::help()
{
    QProcess process;
    // Runs with no fixture and no --data-dir, because only the usage text is checked.
    process.start(QStringLiteral(CURIODEX_CLI), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY(out.contains("stats [--collection NAME] [--by LABEL|purchase-year|value-year|collection]"));
    QVERIFY(out.contains("[--format table|csv|json] [--chart FILE]"));
}

void TestCliStats::jsonOfAGrouping()
{
    StatisticsFixture f;
    // The collection is given as "coins" but reported as "Coins", so the name is matched
    // regardless of case and echoed as stored.
    const Run r =
        run(f, {"stats", "--collection", "coins", "--by", "manufacturer", "--measure", "purchase", "--format", "json"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(root.value("collection").toString(), QStringLiteral("Coins"));
    QCOMPARE(root.value("count").toInteger(), 4);
    // Money travels as strings: 90000000000000.0001 + 2.50 + 0.00 = 90000000000002.5001 exactly, a
    // sum with more digits than a double holds.
    QCOMPARE(root.value("purchase").toString(), QStringLiteral("90000000000002.5001"));
    // Largest purchase first.
    QStringList groups;
    for (const QJsonValue &g : root.value("groups").toArray())
        groups.append(g.toObject().value("name").toString() + u'=' + g.toObject().value("purchase").toString());
    // "(none)" collects the items with no manufacturer; the groups are ordered by purchase total,
    // largest first.
    QCOMPARE(groups, (QStringList{QString::fromUtf8("Émile & Söhne=90000000000000.0001"), "Mint=2.50", "(none)=0.00"}));
}

void TestCliStats::chartAsSvg()
{
    StatisticsFixture f;
    const QString path = f.db.dir.filePath("chart.svg");
    // No --format is given, so a table goes to stdout and its header starts with the field label;
    // the chart goes to the file.
    const Run r = run(f, {"stats", "--by", "Manufacturer", "--chart", path});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith("Manufacturer "), r.out.constData());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    // Collects the text of each <text> element in document order, so the comparison checks both
    // labels and their order.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            texts.append(xml.readElementText());
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The largest first; groups of one size in the table's order.
    QCOMPARE(texts, (QStringList{"Count by Manufacturer", "Mint", "3", "(none)", "1",
                                 QString::fromUtf8("Émile & Söhne"), "1"}));
}

void TestCliStats::mistakes_data()
{
    // Each row gives arguments, the expected exit code and a message that only has to begin stderr
    // after the "curiodex-cli: " prefix.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Usage mistakes exit with 2, while the unknown collection further down exits with 1.
    QTest::newRow("money field") << QStringList{"stats", "--by", "Retail Price"} << 2
                                 << "--by names a text or list field by its label";
    QTest::newRow("measure") << QStringList{"stats", "--measure", "weight"} << 2
                             << "--measure is count, retail, purchase, current or insured, not \"weight\"";
    QTest::newRow("format") << QStringList{"stats", "--format", "xml"} << 2
                            << "--format is table, csv or json, not \"xml\"";
    // --chart needs a --by grouping to draw.
    QTest::newRow("chart without grouping") << QStringList{"stats", "--chart", "x.png"} << 2 << "--chart draws";
    QTest::newRow("chart of another kind")
        << QStringList{"stats", "--by", "Location", "--chart", "x.gif"} << 2 << "--chart writes PNG, SVG or PDF";
    QTest::newRow("operand") << QStringList{"stats", "Coins"} << 2 << "stats has too many operands";
    QTest::newRow("unknown collection") << QStringList{"stats", "--collection", "Shells"} << 1
                                        << "There is no collection named Shells.";
}

void TestCliStats::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    StatisticsFixture f;
    const Run r = run(f, arguments);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.startsWith(QStringLiteral("curiodex-cli: ") + message), qPrintable(r.err));
    // A rejected command writes nothing to stdout, not even partial output.
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliStats)
#include "TestCliStats.moc"
