/*
 * Checks the preview form over a paginated list of rows. It should open on page 0 after reading
 * only a few rows, and page forwards and backwards from the keyboard. Its page image should scale
 * with the zoom, which has an upper limit. It should save to PDF and print, and a failed save
 * should be reported through a message box. Every test builds its pages with listPages, whose row
 * source writes the count of rows taken into a local int, so a test can tell how far pagination
 * has run.
 */
#include "ListRowSource.h"
#include "reports/ReportPages.h"
#include "reports/TReportPreviewForm.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The print preview: lays out and draws only what is shown, pages and zooms, saves and prints.
class TestReportPreviewForm : public QObject
{
    Q_OBJECT

private:
    // A line per row, 38 lines a page; `read` counts the rows taken.
    static std::unique_ptr<ReportPages> listPages(int rows, int *read)
    {
        // The definition has a 0.25-inch detail band holding one Name field and a 1.5-inch page
        // footer whose page number is formatted through the pattern "Page %1".
        ReportDefinition d;
        d.title = QStringLiteral("Long List");
        ReportBand detail;
        detail.kind = ReportBand::Kind::Detail;
        detail.height = 0.25;
        detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0)};
        ReportBand footer;
        footer.kind = ReportBand::Kind::PageFooter;
        footer.height = 1.5;
        footer.elements = {
            ReportElement::value(ReportElement::Kind::PageNumber, {}, 0, 0).withPattern(QStringLiteral("Page %1"))};
        d.bands = {detail, footer};
        // Each row is a one-value list, "Row 1", "Row 2" and so on, numbered from 1 so the last of
        // 38,000 rows reads "Row 38000".
        QList<QVariantList> list;
        for (int i = 0; i < rows; ++i)
            list.append({QStringLiteral("Row %1").arg(i + 1)});
        // The pages own the paginator, which owns the list source; the source writes through
        // `read`, so the caller's int must outlive the form that takes these pages.
        return std::make_unique<ReportPages>(std::make_unique<ReportPaginator>(
            d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name")}, list, read)));
    }

private Q_SLOTS:
    void opensAtOnceAndPagesOnDemand()
    {
        int read = 0;
        // 38 × 1000 rows fill exactly 1000 full pages, so the last page is index 999 with no
        // partial page after it.
        TReportPreviewForm form(listPages(38 * 1000, &read));
        QCOMPARE(form.windowTitle(), QStringLiteral("Long List"));
        QVERIFY(!form.isModal());
        QCOMPARE(form.currentPage(), 0);
        // Fewer than 100 rows read means little more than the first page's 38 rows were taken when
        // the form opened, not the whole list.
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        QCOMPARE(form.drawnPages(), 1);

        // Page 0 was drawn on opening, then pages 1 and 2 on the way down and page 1 again on the
        // way up. That makes 4 draws, so the count grows with each page shown, even a revisited
        // one.
        QTest::keyClick(&form, Qt::Key_PageDown);
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 2);
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(form.currentPage(), 1);
        QVERIFY(read < 200);
        QCOMPARE(form.drawnPages(), 4);

        // Ctrl+End has to paginate the whole list to find the last page, so only now is the count
        // 1000 and the last footer text "Page 1000".
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(form.currentPage(), 999);
        QCOMPARE(form.pages().count(), 1000);
        QCOMPARE(form.pages().page(999)->elements.last().text, QStringLiteral("Page 1000"));
        // PageDown on the last page leaves the current page at 999 rather than moving past the
        // end.
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 999);
        QTest::keyClick(&form, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(form.currentPage(), 0);
        // Only the pages shown were drawn.
        QCOMPARE(form.drawnPages(), 7);
    }

    void zoomScalesThePage()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        // At the starting zoom the page image is 816 by 1056 pixels; at 200 both sides double to
        // 1632 by 2112.
        QCOMPARE(form.pageImage().size(), QSize(816, 1056));
        form.setZoom(200);
        QCOMPARE(form.pageImage().size(), QSize(1632, 2112));
        // Ctrl+Minus from 200 gives 150, and asking for 1000 leaves the zoom at 300, its upper
        // limit here.
        QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form.zoom(), 150);
        form.setZoom(1000);
        QCOMPARE(form.zoom(), 300);
    }

    void savesAndPrintsEveryPage()
    {
        int read = 0;
        TReportPreviewForm form(listPages(100, &read));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        // The save succeeds when the written file starts with the PDF header bytes "%PDF-".
        QVERIFY(form.saveAsPdf(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        // Saving lays out every page: 100 rows at 38 a page give 38 + 38 + 24, which makes three
        // pages.
        QCOMPARE(form.pages().count(), 3); // 38 lines a page

        // A high-resolution printer set to PDF output writes a file. A size over 1000 bytes shows
        // that printTo rendered the pages into it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(form.printTo(printer));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("printed.pdf"))).size() > 1000);
    }

    void aFailedSaveIsShown()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        QTemporaryDir dir;
        // The seam answers the next message box with Ok, so the error shown by the failed save
        // does not wait for a user. It is reset at the end so later tests start with no queued
        // answers.
        MessageSeam::answerWith({QMessageBox::Ok});
        // The folders under the temporary directory do not exist, so the write fails; saveAsPdf
        // returns false and shows exactly one Error message starting "Cannot write".
        QVERIFY(!form.saveAsPdf(dir.filePath(QStringLiteral("no/such/folder/report.pdf"))));
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QVERIFY(MessageSeam::asked().first().text.startsWith(QStringLiteral("Cannot write")));
        MessageSeam::reset();
    }
};

// QTEST_MAIN rather than the GUI-less form, because the tested form receives key clicks and draws
// page images.
QTEST_MAIN(TestReportPreviewForm)
#include "TestReportPreviewForm.moc"
