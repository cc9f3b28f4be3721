// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ListReport.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPdfWriter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QtTest>
#include <malloc.h>

namespace {

// Bytes of the heap in use now.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// "Row N" for N up to the count, made as they are read, so the rows take no memory of their own.
class CountingRows : public ReportRowSource
{
public:
    explicit CountingRows(int count)
        : m_count(count)
        , m_columns(ReportRow::columns({QStringLiteral("Name")}))
    {
    }
    bool next(ReportRow *row) override
    {
        if (m_at >= m_count)
            return false;
        *row = ReportRow(m_columns, {QStringLiteral("Row %1").arg(++m_at)});
        return true;
    }

private:
    int m_count;
    int m_at = 0;
    ReportRow::Columns m_columns;
};

// One page per row: the row's name, a box around it and the page number.
std::unique_ptr<ReportPaginator> pagePerRow(int rows)
{
    ReportDefinition d;
    d.title = QStringLiteral("Page per row");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 1;
    detail.newPageAfter = true;
    ReportElement name = ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0);
    name.border.sides = ReportBorder::AllSides;
    detail.elements = {name};
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.height = 0.5;
    footer.elements = {
        ReportElement::value(ReportElement::Kind::PageNumber, {}, 0, 0).withPattern(QStringLiteral("Page %1"))};
    d.bands = {detail, footer};
    return std::make_unique<ReportPaginator>(d, std::make_unique<CountingRows>(rows));
}

} // namespace

// The pages of a long report: laid out on demand, once, into a page file; only a few pages are held
// in memory and an earlier page is read back, the same as the first time. Text is measured with
// fonts, so the test runs as a GUI program (offscreen).
class TestReportPages : public QObject
{
    Q_OBJECT

    static std::unique_ptr<ReportPaginator> paginator(int rows, int *opened)
    {
        ++*opened;
        return listPaginator(rows);
    }

    static QStringList texts(const LaidOutPage *page)
    {
        QStringList out;
        for (const PlacedElement &e : page->elements)
            out << e.text;
        return out;
    }

private Q_SLOTS:
    void pagesAreLaidOutOnceAndReadBack()
    {
        int opened = 0;
        QString file;
        {
            ReportPages pages([&opened] { return paginator(5000, &opened); });
            QCOMPARE(opened, 1);
            const QStringList first = texts(pages.page(0));
            QVERIFY(first.contains(QStringLiteral("Row 1")));
            QVERIFY(first.contains(QStringLiteral("Page 1")));
            const QStringList third = texts(pages.page(2));

            const int total = pages.count();
            QVERIFY(total > 100);
            QVERIFY(pages.complete());
            QCOMPARE(pages.available(), total);
            QVERIFY(pages.held() <= ReportPages::DefaultHeld);
            QVERIFY(pages.page(total - 1));
            QVERIFY(!pages.page(total));

            // Back to the start: read from the page file, never laid out again.
            QCOMPARE(texts(pages.page(2)), third);
            QCOMPARE(texts(pages.page(0)), first);
            QCOMPARE(opened, 1);
            QVERIFY(pages.held() <= ReportPages::DefaultHeld);
            QCOMPARE(pages.count(), total);
            QCOMPARE(texts(pages.page(total - 1)).last(), QStringLiteral("Page %1").arg(total));
            file = pages.file().fileName();
            QVERIFY(QFileInfo::exists(file));
        }
        QVERIFY(!QFileInfo::exists(file)); // the page file goes with the pages
    }

    void layingOutStopsWhenAsked()
    {
        int read = 0;
        ReportPages pages(listPaginator(38 * 50, &read));
        int asked = 0;
        QVERIFY(!pages.layOutMore(1000, [&asked] { return ++asked > 3; }));
        QCOMPARE(pages.available(), 3);
        QVERIFY(!pages.complete());
        QVERIFY(read < 38 * 5);
        // Going on later lays out the rest, once.
        QCOMPARE(pages.count(), 50);
        QCOMPARE(read, 38 * 50);
    }

    // The memory a report takes while its first, last and first page again are read: a report of
    // 200,000 pages needs no more than twice what one of 10 pages needs.
    void memoryDoesNotGrowWithThePages()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's allocator keeps the heap's figures to itself.");
#endif
        const auto heapAfter = [](int pages) -> qint64 {
            const qint64 before = heapInUse();
            ReportPages report(pagePerRow(pages));
            report.page(0);
            const int total = report.count();
            report.page(total - 1);
            report.page(0);
            const qint64 used = heapInUse() - before;
            if (total != pages)
                return -1;
            return used;
        };
        heapAfter(10); // fonts and the like are loaded once, before anything is measured
        const qint64 small = heapAfter(10);
        const qint64 large = heapAfter(200000);
        QVERIFY(small > 0);
        QVERIFY(large > 0);
        QVERIFY2(large <= 2 * small, qPrintable(QStringLiteral("%1 bytes against %2").arg(large).arg(small)));
    }

    void pdfShowsThePageCountOnEveryPage_data()
    {
        QTest::addColumn<bool>("fromPages");
        QTest::newRow("from a paginator") << false;
        QTest::newRow("from pages with a window") << true;
    }
    void pdfShowsThePageCountOnEveryPage()
    {
        QFETCH(bool, fromPages);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: run scripts/install-deps");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("count.pdf"));
        QString error;
        if (fromPages) {
            ReportPages pages([] { return listPaginator(38 * 3, nullptr, true); }, 1);
            QVERIFY(pages.page(1));
            QVERIFY(pages.page(0));
            QVERIFY2(ReportPdfWriter::writeFile(pages, path, QString(), &error), qPrintable(error));
        } else {
            std::unique_ptr<ReportPaginator> paginator = listPaginator(38 * 3, nullptr, true);
            QVERIFY2(ReportPdfWriter::writeFile(*paginator, path, QString(), &error), qPrintable(error));
        }
        QProcess reader;
        reader.start(pdftotext, {path, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(text.contains(QStringLiteral("Page %1 of 3").arg(i)), qPrintable(text.right(200)));
        QVERIFY(!text.contains(u'?'));
    }
};

QTEST_MAIN(TestReportPages)
#include "TestReportPages.moc"
