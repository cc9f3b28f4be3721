// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtMath>
#include <cmath>

// The chart written as a file: the format its suffix names, SVG that reads back with the groups'
// names and figures, and never a file written over the program's database.
class TestChartFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void svgNamesTheGroups_data();
    void svgNamesTheGroups();
    void formatBySuffix_data();
    void formatBySuffix();
    void refusals();
    void slicesAreFoundWhereTheyAreShown_data();
    void slicesAreFoundWhereTheyAreShown();
};

namespace {

QList<ChartSlice> slices()
{
    return {{QString::fromUtf8("Émile & <Söhne>"), 12.5, QStringLiteral("$12.50"), 0},
            {QStringLiteral("(none)"), 0, QStringLiteral("$0.00"), 1},
            {QStringLiteral("Loss"), -2, QStringLiteral("-$2.00"), 2},
            {QStringLiteral("Other"), 7.5, QStringLiteral("$7.50"), -1}};
}

ChartFigure figure(ChartFigure::Kind kind)
{
    return ChartFigure::layOut(kind, QStringLiteral("Current Value by Manufacturer"), slices(), QSizeF(800, 500),
                               ChartColours::light());
}

} // namespace

void TestChartFile::svgNamesTheGroups_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("wedges");
    QTest::newRow("bars") << int(ChartFigure::Kind::Bar)
                          << QStringList{"Current Value by Manufacturer",
                                         QString::fromUtf8("Émile & <Söhne>"),
                                         "$12.50",
                                         "(none)",
                                         "$0.00",
                                         "Loss",
                                         "-$2.00",
                                         "Other",
                                         "$7.50"}
                          << 0;
    // Only what is more than nothing gets a slice; the legend names every group.
    QTest::newRow("pie") << int(ChartFigure::Kind::Pie)
                         << QStringList{"Current Value by Manufacturer",
                                        QString::fromUtf8("Émile & <Söhne>: $12.50 (62.5%)"),
                                        QString::fromUtf8("(none): $0.00 (\u2013)"),
                                        QString::fromUtf8("Loss: -$2.00 (\u2013)"), "Other: $7.50 (37.5%)"}
                         << 2;
}

void TestChartFile::svgNamesTheGroups()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(int, wedges);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(ChartFile::write(figure(ChartFigure::Kind(kind)), ChartFile::Format::Svg, &buffer, &error));
    QXmlStreamReader xml(bytes);
    QStringList found;
    int paths = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"text")
            found.append(xml.readElementText());
        else if (xml.name() == u"path")
            ++paths;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(found, texts);
    QCOMPARE(paths, wedges);
}

void TestChartFile::formatBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "chart.png" << QByteArray("\x89PNG");
    QTest::newRow("upper case") << "CHART.PNG" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "chart.pdf" << QByteArray("%PDF");
}

void TestChartFile::formatBySuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(name);
    QVERIFY2(ChartFile::save(figure(ChartFigure::Kind::Bar), path, dir.filePath("Curiodex.db"), &error),
             qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(start.size()) == start);
}

void TestChartFile::refusals()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ChartFile::save(figure(ChartFigure::Kind::Bar), dir.filePath("chart.gif"), dir.filePath("Curiodex.db"),
                             &error));
    QVERIFY2(error.contains(QStringLiteral(".png, .svg or .pdf")), qPrintable(error));
    QVERIFY(!QFile::exists(dir.filePath("chart.gif")));
    // The program's own database stays as it was.
    const QString database = dir.filePath("Curiodex.db.pdf");
    QFile file(database);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    error.clear();
    QVERIFY(!ChartFile::save(figure(ChartFigure::Kind::Pie), database, database, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("data"));
}

void TestChartFile::slicesAreFoundWhereTheyAreShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("drawn"); // slices with a bar or wedge of their own
    // A bar of nothing has no width, and a pie has no wedge for nothing or less: those slices are
    // found on their names.
    QTest::newRow("bars") << int(ChartFigure::Kind::Bar) << QList<int>{0, 2, 3};
    QTest::newRow("pie") << int(ChartFigure::Kind::Pie) << QList<int>{0, 3};
}

// A click on the window's chart opens the slice under the pointer: every slice is found at the
// point given for it, drawn slices at a point of their own bar or wedge, and the background is no slice.
void TestChartFile::slicesAreFoundWhereTheyAreShown()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, drawn);
    const ChartFigure chart = figure(ChartFigure::Kind(kind));
    for (int slice = 0; slice < slices().size(); ++slice) {
        const std::optional<QPointF> centre = chart.sliceCentre(slice);
        QVERIFY2(centre, qPrintable(QString::number(slice)));
        QCOMPARE(chart.sliceAt(*centre), slice);
        bool onItsShape = false;
        for (const ChartFigure::Shape &s : chart.shapes()) {
            if (s.slice == slice && s.type != ChartFigure::Shape::Type::Text &&
                (s.type == ChartFigure::Shape::Type::Wedge || s.rect.width() > 12))
                onItsShape = onItsShape || s.rect.contains(*centre);
        }
        QCOMPARE(onItsShape, drawn.contains(slice));
    }
    // The first wedge starts at twelve o'clock and runs clockwise; the last one ends there.
    for (const ChartFigure::Shape &s : chart.shapes()) {
        if (s.type != ChartFigure::Shape::Type::Wedge)
            continue;
        const auto at = [&](double degrees) {
            const double radians = qDegreesToRadians(degrees);
            return s.rect.center() + QPointF(std::cos(radians), -std::sin(radians)) * s.rect.width() / 4;
        };
        QCOMPARE(chart.sliceAt(at(80)), drawn.first());
        QCOMPARE(chart.sliceAt(at(100)), drawn.last());
        break;
    }
    QCOMPARE(chart.sliceAt(QPointF(2, 2)), -1);
    QCOMPARE(chart.sliceAt(QPointF(790, 490)), -1);
    QVERIFY(!chart.sliceCentre(slices().size()));
}

QTEST_MAIN(TestChartFile)
#include "TestChartFile.moc"
