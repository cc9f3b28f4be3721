// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ListRowSource.h"
#include "reports/engine/ElementPlacement.h"
#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportPaginator.h"

#include <QTemporaryDir>
#include <QTest>

// Where the elements of a band go: boxes reaching to the frame's edge, regions with their children,
// pictures fitted or left out, and texts wrapped over their box in time that grows with their length.
// Text is measured with fonts, so the test runs as a GUI program (offscreen).
class TestElementPlacement : public QObject
{
    Q_OBJECT

    using K = ReportElement::Kind;

    // Every element says its column's text.
    static ElementPlacement placement()
    {
        return ElementPlacement([](const ReportElement &e, const ReportRow &row, int) { return row.text(e.column); },
                                96, false);
    }

    static ReportRow row(const QString &text)
    {
        return ReportRow(ReportRow::columns({QStringLiteral("Text")}), {text});
    }

    static QFont font() { return ReportFont::font(ReportTextStyle()); }

    // A report whose detail band is one stretching text of the given width.
    static QList<LaidOutPage> layOutStretched(const QString &text, qreal width)
    {
        ReportDefinition d;
        ReportBand detail;
        detail.kind = ReportBand::Kind::Detail;
        detail.height = 0.2;
        ReportElement e = ReportElement::value(K::Field, QStringLiteral("Text"), 1, 0);
        e.box.setWidth(width);
        e.stretch = true;
        e.wordWrap = true;
        detail.elements = {e};
        d.bands = {detail};
        ReportPaginator paginator(
            d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Text")}, QList<QVariantList>{{text}}));
        QList<LaidOutPage> pages;
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            pages.append(std::move(*page));
        return pages;
    }

private Q_SLOTS:
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room"); // the widest line that fits
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("at blanks") << "alpha beta gamma delta"
                                   << "gamma delta" << QStringList{"alpha beta", "gamma delta"};
        QTest::newRow("a long word broken") << "ab xxxxxxxxxx"
                                            << "xxxx" << QStringList{"ab", "xxxx", "xxxx", "xx"};
        QTest::newRow("line ends kept") << "one\r\ntwo\n\nthree"
                                        << "three" << QStringList{"one", "two", "", "three"};
        QTest::newRow("fits whole") << "short"
                                    << "a much longer line" << QStringList{"short"};
        QTest::newRow("empty") << ""
                               << "abc" << QStringList{};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(QStringList, lines);
        const QFontMetricsF metrics(font(), const_cast<QPaintDevice *>(&ReportFont::measuringDevice()));
        // A little more than the room: measured piece by piece, texts may come out a pixel wider.
        const qreal width = metrics.horizontalAdvance(room) * 1.02 / ReportFont::MeasuringDpi;
        QCOMPARE(ElementPlacement::wrap(text, font(), width), lines);
    }

    void aBoxNarrowerThanACharacterShowsNothing()
    {
        QCOMPARE(ElementPlacement::wrap(QStringLiteral("iii lll"), font(), 0.005), QStringList());
        const QList<LaidOutPage> pages = layOutStretched(QString(200000, u'i'), 0.005);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().elements.isEmpty());
    }

    // A million characters in a box three characters wide: every character placed, once, in order.
    // (Wrapping that looked for the end of the word again for every line never finished this.)
    void aLargeTextInANarrowBoxIsLaidOutWhole()
    {
        QString text;
        text.reserve(1000000);
        for (int i = 0; i < 1000000; ++i)
            text += QChar(u'a' + i % 26);
        const QFontMetricsF metrics(font(), const_cast<QPaintDevice *>(&ReportFont::measuringDevice()));
        const qreal width = (metrics.horizontalAdvance(QStringLiteral("mmm")) + 1) / ReportFont::MeasuringDpi;
        const QList<LaidOutPage> pages = layOutStretched(text, width);
        QVERIFY(pages.size() > 1000);
        QString placed;
        placed.reserve(text.size());
        int lines = 0;
        for (const LaidOutPage &page : pages)
            for (const PlacedElement &e : page.elements) {
                QVERIFY(e.text.size() <= 12);
                placed += e.text;
                ++lines;
            }
        QCOMPARE(placed.size(), text.size());
        QVERIFY(placed == text);
        QVERIFY(lines < 340000);
    }

    void boxesRegionsAndPictures()
    {
        QTemporaryDir dir;
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        const QString picture = dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(wide.save(picture));

        ReportBand band;
        band.height = 0.5;
        ReportElement reaching = ReportElement::value(K::Field, QStringLiteral("Text"), 2, 0.1);
        ReportElement region;
        region.kind = K::Region;
        region.box = QRectF(1, 1, 3, 2);
        region.border.sides = ReportBorder::AllSides;
        ReportElement inner = ReportElement::value(K::Field, QStringLiteral("Text"), 0.5, 0.25);
        inner.box.setWidth(1);
        region.children = {inner};
        ReportElement photo;
        photo.kind = K::Image;
        photo.fileName = picture;
        photo.box = QRectF(0, 3.5, 2.02, 2.02);
        ReportElement unreadable = photo;
        unreadable.fileName = dir.filePath(QStringLiteral("not-a-picture.png"));
        QFile junk(unreadable.fileName);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();
        band.elements = {reaching, region, photo, unreadable};

        QList<PlacedElement> placed;
        qreal height = band.height;
        placement().addElements(band, row(QStringLiteral("Value")), {0.5, 7.5, -1}, &placed, &height);
        QCOMPARE(placed.size(), 4); // the unreadable picture leaves its box empty
        QCOMPARE(placed.at(0).text, QStringLiteral("Value"));
        QCOMPARE(placed.at(0).box, QRectF(2.5, 0.1, 5.5, ReportFont::lineHeight(ReportTextStyle())));
        QCOMPARE(placed.at(1).kind, PlacedElement::Kind::Box);
        QCOMPARE(placed.at(1).box, QRectF(1.5, 1, 3, 2));
        QCOMPARE(placed.at(2).box.topLeft(), QPointF(2, 1.25)); // inside the region
        QCOMPARE(placed.at(3).kind, PlacedElement::Kind::Picture);
        QCOMPARE(placed.at(3).picture.size(), QSize(194, 194));
        QCOMPARE(placed.at(3).pictureRect, QRect(0, 72, 194, 49));
        QCOMPARE(height, 0.5); // nothing stretched
    }
};

QTEST_MAIN(TestElementPlacement)
#include "TestElementPlacement.moc"
