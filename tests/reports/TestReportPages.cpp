#include "ListReport.h"
#include "reports/ReportPages.h"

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
};

QTEST_MAIN(TestReportPages)
#include "TestReportPages.moc"
