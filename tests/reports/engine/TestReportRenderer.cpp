// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRichText.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// Drawing a laid-out page: figures, backgrounds, borders and rich text land where their boxes are;
// rich text keeps only safe markup and loads nothing from outside.
class TestReportRenderer : public QObject
{
    Q_OBJECT

    static constexpr qreal Dpi = 100;

    static QImage draw(const PlacedElement &element)
    {
        // Draws one element alone on a 400 by 400 white image at 100 dots per inch both ways, so
        // an inch is 100 pixels and a box at (1, 1) sized (2, 2) covers pixels 100 to 300. Each
        // test inspects only the returned pixels.
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        LaidOutPage page;
        page.elements = {element};
        QPainter painter(&image);
        ReportRenderer::drawPage(painter, page, Dpi, Dpi);
        return image;
    }

private Q_SLOTS:
    // Each row pairs one pixel that must take the expected colour with one that must stay white.
    // For the ellipse in the 100 to 300 box, the centre (200, 200) is filled, while (110, 110)
    // lies about 127 pixels from the centre, beyond the radius of 100. The lines land on the box's
    // top edge (y 100) and left edge (x 100).
    void figuresAndFrames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("inside");  // a pixel that takes the colour
        QTest::addColumn<QPoint>("outside"); // a pixel that stays white
        QTest::addColumn<QColor>("color");
        // Boxes from (1, 1) to (3, 3) inches: 100 to 300 pixels.
        using K = PlacedElement::Kind;
        using S = ReportShape::Kind;
        QTest::newRow("filled ellipse") << int(K::Shape) << int(S::Ellipse) << QPoint(200, 200) << QPoint(110, 110)
                                        << QColor(Qt::red);
        QTest::newRow("filled rectangle")
            << int(K::Shape) << int(S::Rectangle) << QPoint(110, 110) << QPoint(90, 90) << QColor(Qt::red);
        QTest::newRow("horizontal line") << int(K::Shape) << int(S::HorizontalLine) << QPoint(200, 100)
                                         << QPoint(200, 200) << QColor(Qt::blue);
        QTest::newRow("vertical line") << int(K::Shape) << int(S::VerticalLine) << QPoint(100, 200) << QPoint(200, 200)
                                       << QColor(Qt::blue);
        // A box's shape column is 0. Its colour comes from the background or border that the test
        // turns on from the expected colour.
        QTest::newRow("box background") << int(K::Box) << 0 << QPoint(200, 200) << QPoint(90, 200) << QColor(Qt::green);
        // A 3-wide bottom border reaches pixel row 299, just inside the bottom edge at 300. The
        // left edge (100, 200) stays white because only the bottom side is drawn.
        QTest::newRow("box bottom border")
            << int(K::Box) << 0 << QPoint(200, 299) << QPoint(100, 200) << QColor(Qt::magenta);
    }
    void figuresAndFrames()
    {
        QFETCH(int, kind);
        QFETCH(int, shape);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QFETCH(QColor, color);
        PlacedElement e;
        e.kind = PlacedElement::Kind(kind);
        e.box = QRectF(1, 1, 2, 2);
        e.shape.kind = ReportShape::Kind(shape);
        // Lines are expected in the blue pen colour and filled figures in the red fill colour. The
        // width of 3 keeps a line at least one pixel thick at this resolution.
        e.shape.penColor = Qt::blue;
        e.shape.penWidth = 3;
        e.shape.fillColor = Qt::red;
        // The expected colour picks which box decoration is set: green turns on the background and
        // magenta a bottom border. Shape rows set neither, so only the figure can colour a pixel.
        if (color == Qt::green)
            e.background = Qt::green;
        if (color == Qt::magenta)
            e.border = {ReportBorder::Bottom, 3, Qt::magenta};
        const QImage image = draw(e);
        QCOMPARE(image.pixelColor(inside), color);
        QCOMPARE(image.pixelColor(outside), QColor(Qt::white));
    }

    void textShowsThePageCount()
    {
        PlacedElement e;
        e.box = QRectF(0.1, 0.1, 3, 0.5);
        e.style.pointSize = 30;
        // The text holds the placeholder until a count is known. shownText(12) only shows it with
        // 12 in its place.
        e.text = QStringLiteral("1 of ") + PlacedElement::pageCountPlaceholder();
        e.hasPageCount = true;
        QCOMPARE(e.shownText(12), QStringLiteral("1 of 12"));
        LaidOutPage page;
        page.elements = {e};
        page.hasPageCount = true;
        // fillPageCount writes 7 into each element's text and clears the page's flag. find then
        // locates the filled text, so a later search sees real numbers.
        page.fillPageCount(7);
        QCOMPARE(page.elements.first().text, QStringLiteral("1 of 7"));
        QVERIFY(!page.hasPageCount);
        QVERIFY(page.find(QStringLiteral("1 of 7")));
    }

    // On a device that measures text otherwise than the layout did (a screen), a text too long for
    // its box still ends at the box's edge.
    void textStaysInItsBox()
    {
        PlacedElement e;
        // The box runs from 0.5 to 1.5 inches, pixels 50 to 150. Forty W's at 14 points are far
        // wider than one inch.
        e.box = QRectF(0.5, 0.5, 1.0, 0.3);
        e.style.pointSize = 14;
        e.text = QString(40, u'W');
        const QImage image = draw(e);
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A pixel with grey at most 128 counts as ink. Ink is allowed up to pixel 150, one
                // past the edge, for anti-aliasing. The count at the end proves something was
                // drawn at all.
                if (qGray(image.pixel(x, y)) > 128)
                    continue;
                QVERIFY2(x < int(1.5 * Dpi) + 1, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
                ++inside;
            }
        }
        QVERIFY(inside > 0);
    }

    void unsafeMarkupIsDropped_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        // Bold, italic and a colour style survive, and the self-closed break comes back written as
        // "<br />".
        QTest::newRow("formats kept") << "<b>Bold</b> and <i style=\"color:red\">red</i><br/>"
                                      << "<b>Bold</b> and <i style=\"color:red\">red</i><br />";
        // A script is dropped with its content. The unclosed-script row shows that everything
        // after an opening script tag is dropped.
        QTest::newRow("script and its text") << "a<script>alert(1)</script>b"
                                             << "ab";
        QTest::newRow("picture") << "a<img src=\"/etc/passwd\">b"
                                 << "ab";
        QTest::newRow("link kept as text") << "<a href=\"http://x\">site</a>"
                                           << "site";
        // Event attributes go while harmless ones such as align stay. A style that names a url
        // loses the whole style attribute, not just that property.
        QTest::newRow("event attribute") << "<p onclick=\"x()\" align=\"center\">p</p>"
                                         << "<p align=\"center\">p</p>";
        QTest::newRow("style that fetches") << "<span style=\"background-image:url(x.png)\">s</span>"
                                            << "<span>s</span>";
        QTest::newRow("style sheet") << "<style>p{background:url(x)}</style>p"
                                     << "p";
        // A comment is dropped whole, so a tag hidden inside it never reappears. A lone "<" is
        // escaped rather than taken for a tag.
        QTest::newRow("comment") << "a<!-- <img src=x> -->b"
                                 << "ab";
        QTest::newRow("lone angle") << "1 < 2"
                                    << "1 &lt; 2";
        QTest::newRow("unclosed script") << "a<script>b"
                                         << "a";
    }
    void unsafeMarkupIsDropped()
    {
        QFETCH(QString, html);
        QFETCH(QString, safe);
        QCOMPARE(ReportRichText::safeHtml(html), safe);
    }

    void richTextLoadsNothingAndWraps()
    {
        // Even markup that was not made safe draws without reading the picture it names.
        QTemporaryDir dir;
        // A solid red picture is saved in a temporary folder and named by its absolute path at 200
        // by 200 pixels. If it were loaded, pixel (20, 20) near the box's top-left corner would be
        // red.
        QImage red(50, 50, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(path));
        PlacedElement e;
        e.kind = PlacedElement::Kind::RichText;
        e.box = QRectF(0, 0, 3, 3);
        e.text = QStringLiteral("<img src=\"%1\" width=\"200\" height=\"200\">").arg(path);
        const QImage image = draw(e);
        QVERIFY(image.pixelColor(20, 20) != QColor(Qt::red));
        // A long text wraps into more lines in a narrower box.
        const QString words = QStringLiteral("<p>") + QStringLiteral("word ").repeated(60) + QStringLiteral("</p>");
        const ReportTextStyle style;
        // Sixty words measured at 2 and at 4 inches wide must give more than 1.5 times the height
        // in the narrower box. Halving the width should roughly double the line count.
        QVERIFY(ReportRichText::height(words, style, 2) > 1.5 * ReportRichText::height(words, style, 4));
    }
};

QTEST_MAIN(TestReportRenderer)
#include "TestReportRenderer.moc"
