// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportPageFile.h"

#include <QFileInfo>
#include <QTest>

// Pages written to the page file come back exactly as they went in, in any order; a picture that
// recurs is stored once; the file goes with the store.
class TestReportPageFile : public QObject
{
    Q_OBJECT

    static QImage picture(QRgb colour)
    {
        // A 120 by 90 picture in one colour with a single pixel of another, so reading it back
        // must keep each pixel and not only the fill.
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(3, 4, qRgb(1, 2, 3));
        return image;
    }

    // Every page built here has the same six elements in the same order, one of each placed kind,
    // with the page number worked into the text and into the text's box so that no two pages are
    // alike.
    static LaidOutPage page(int number)
    {
        LaidOutPage page;
        page.number = number;
        PlacedElement text;
        // Fractions such as 0.17 times the number and a sixth have no exact binary form, so the
        // exact compare after reading back shows that the box loses no precision.
        text.box = QRectF(0.5, 0.17 * number, 2.25, 1.0 / 6);
        // Accented letters and the characters & < > check that text goes through unchanged.
        text.text = QStringLiteral("Émile & <Ørsted> %1").arg(number);
        text.style.family = QStringLiteral("Liberation Serif");
        text.style.pointSize = 12.5;
        text.style.bold = true;
        text.style.underline = true;
        // An alpha of 40 checks that the colour's transparency is kept along with its red, green
        // and blue.
        text.style.color = QColor(10, 20, 30, 40);
        text.alignment = Qt::AlignRight | Qt::AlignVCenter;
        text.wordWrap = true;
        text.background = Qt::yellow;
        text.border = {ReportBorder::Left | ReportBorder::Bottom, 2.5, Qt::red};
        PlacedElement counted;
        // The placeholder stands where the page count goes; the page is marked as having one, so
        // fillPageCount can put the count in after the page is read back.
        counted.text = QStringLiteral("Page %1 of ").arg(number) + PlacedElement::pageCountPlaceholder();
        counted.hasPageCount = true;
        page.hasPageCount = true;
        PlacedElement rich;
        rich.kind = PlacedElement::Kind::RichText;
        rich.text = QStringLiteral("<b>bold</b><br>line");
        rich.style.italic = true;
        PlacedElement shape;
        shape.kind = PlacedElement::Kind::Shape;
        shape.box = QRectF(1, 2, 3, 4);
        shape.shape = {ReportShape::Kind::Ellipse, Qt::blue, 0.75, Qt::green};
        PlacedElement photo;
        photo.kind = PlacedElement::Kind::Picture;
        photo.box = QRectF(0.25, 4.52, 2.02, 2.02);
        // Odd numbers get red and even ones blue, so pages 1, 3 and 5 carry equal pictures, which
        // the single-storage test relies on.
        photo.picture = picture(number % 2 ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
        photo.pictureRect = QRect(0, 20, 120, 49);
        PlacedElement region;
        region.kind = PlacedElement::Kind::Box;
        region.border = {ReportBorder::AllSides, 1, Qt::black};
        page.elements = {text, counted, rich, shape, photo, region};
        return page;
    }

    // Compares a read page with a freshly built one, element by element in order; style, border
    // and shape go through QVERIFY with ==, so a mismatch there reports no values.
    static void verifySame(const LaidOutPage &read, const LaidOutPage &written)
    {
        QCOMPARE(read.number, written.number);
        QCOMPARE(read.hasPageCount, written.hasPageCount);
        QCOMPARE(read.elements.size(), written.elements.size());
        for (qsizetype i = 0; i < read.elements.size(); ++i) {
            const PlacedElement &a = read.elements.at(i);
            const PlacedElement &b = written.elements.at(i);
            QCOMPARE(a.kind, b.kind);
            QCOMPARE(a.box, b.box);
            QCOMPARE(a.text, b.text);
            QVERIFY(a.style == b.style);
            QCOMPARE(a.alignment, b.alignment);
            QCOMPARE(a.wordWrap, b.wordWrap);
            QCOMPARE(a.background, b.background);
            QVERIFY(a.border == b.border);
            if (a.kind == PlacedElement::Kind::Shape)
                QVERIFY(a.shape == b.shape);
            QCOMPARE(a.picture, b.picture);
            QCOMPARE(a.pictureRect, b.pictureRect);
            QCOMPARE(a.hasPageCount, b.hasPageCount);
        }
    }

private Q_SLOTS:
    void pagesComeBackAsWritten()
    {
        ReportPageFile file;
        QVERIFY(!file.read(0));
        for (int number = 1; number <= 5; ++number)
            QVERIFY2(file.append(page(number)), qPrintable(file.error()));
        QCOMPARE(file.count(), 5);
        // Reads out of order and one index twice: a read depends only on its index and does not
        // use the page up. Index i holds the page numbered i + 1.
        for (const int index : {4, 0, 2, 2, 1, 3}) {
            const std::optional<LaidOutPage> read = file.read(index);
            QVERIFY(read);
            verifySame(*read, page(index + 1));
            // A QCOMPARE that fails inside verifySame returns only from that helper, so the loop
            // has to stop here itself.
            if (QTest::currentTestFailed())
                return;
        }
        // An index past the end or below zero gives nothing and sets no error.
        QVERIFY(!file.read(5));
        QVERIFY(!file.read(-1));
        QVERIFY(file.error().isEmpty());
        // Read back, the number of pages goes in as before.
        LaidOutPage counted = *file.read(0);
        // With 5 filled in, the placeholder on page 1 reads "Page 1 of 5".
        counted.fillPageCount(5);
        QVERIFY(counted.find(QStringLiteral("Page 1 of 5")));
    }

    void aRecurringPictureIsStoredOnce()
    {
        ReportPageFile file;
        QVERIFY(file.append(page(1)));
        QVERIFY(file.append(page(2)));
        // The size after two pages, each with its own picture, one red and one blue.
        const qint64 twoPictures = file.size();
        QVERIFY(file.append(page(3))); // the picture of page 1 again
        const qint64 onePageMore = file.size() - twoPictures;
        QVERIFY(file.append(page(4)));
        // Each of the first two pages adds about half of twoPictures, so a third page that stored
        // its picture again would come near that half; staying below it shows the red picture is
        // shared.
        QVERIFY2(onePageMore < twoPictures / 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(onePageMore).arg(twoPictures)));
        // Page 3, whose picture is shared with page 1, still reads back whole after page 4 was
        // appended.
        verifySame(*file.read(2), page(3));
    }

    void theFileGoesWithTheStore()
    {
        QString name;
        {
            ReportPageFile file;
            QVERIFY(file.fileName().isEmpty()); // nothing made before a page is kept
            QVERIFY(file.append(page(1)));
            name = file.fileName();
            QVERIFY(QFileInfo::exists(name));
        }
        // The file made by the first append is removed when the store is destroyed at the end of
        // the scope above.
        QVERIFY(!QFileInfo::exists(name));
    }
};

QTEST_GUILESS_MAIN(TestReportPageFile)
#include "TestReportPageFile.moc"
