#include "reports/ListReport.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPdfWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QtTest>

// The pages of a long report: laid out on demand; with a factory, only a window of pages is held
// and an earlier page is laid out again, the same as the first time. Text is measured with fonts,
// so the test runs as a GUI program (offscreen).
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
    void windowKeepsMemoryFlat()
    {
        int opened = 0;
        ReportPages pages([&opened] { return paginator(5000, &opened); }, 8);
        QCOMPARE(opened, 1);
        const QStringList first = texts(pages.page(0));
        QVERIFY(first.contains(QStringLiteral("Row 1")));
        QVERIFY(first.contains(QStringLiteral("Page 1")));
        const QStringList third = texts(pages.page(2));

        const int total = pages.count();
        QVERIFY(total > 100);
        QVERIFY(pages.complete());
        QCOMPARE(pages.available(), total);
        QVERIFY(pages.held() <= 8);
        QVERIFY(pages.page(total - 1));
        QVERIFY(!pages.page(total));
        QCOMPARE(opened, 1);

        // Back before the window: laid out again, the very same page.
        QCOMPARE(texts(pages.page(2)), third);
        QCOMPARE(opened, 2);
        QCOMPARE(texts(pages.page(0)), first);
        QCOMPARE(opened, 2);
        QVERIFY(pages.held() <= 8);
        // What is known stays known.
        QVERIFY(pages.complete());
        QCOMPARE(pages.count(), total);
        QCOMPARE(texts(pages.page(total - 1)).last(), QStringLiteral("Page %1").arg(total));
    }

    void withoutFactoryEveryPageIsKept()
    {
        int opened = 0;
        ReportPages pages(paginator(500, &opened));
        const int total = pages.count();
        QCOMPARE(pages.held(), total);
        QCOMPARE(texts(pages.page(0)).first(), QStringLiteral("Row 1"));
        QCOMPARE(opened, 1);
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
