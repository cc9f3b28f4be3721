#include "reports/ListReport.h"
#include "reports/engine/ReportPages.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

// The print preview: lays out and draws only what is shown, pages and zooms, saves and prints.
class TestReportPreviewForm : public QObject
{
    Q_OBJECT

private:
    static std::unique_ptr<ReportPages> listPages(int rows, int *read)
    {
        return std::make_unique<ReportPages>(listPaginator(rows, read));
    }

private Q_SLOTS:
    void opensAtOnceAndPagesOnDemand()
    {
        int read = 0;
        TReportPreviewForm form(listPages(38 * 1000, &read));
        QCOMPARE(form.windowTitle(), QStringLiteral("Long List"));
        QVERIFY(!form.isModal());
        QCOMPARE(form.currentPage(), 0);
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        QCOMPARE(form.drawnPages(), 1);

        QTest::keyClick(&form, Qt::Key_PageDown);
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 2);
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(form.currentPage(), 1);
        QVERIFY(read < 200);
        QCOMPARE(form.drawnPages(), 4);

        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(form.currentPage(), 999);
        QCOMPARE(form.pages().count(), 1000);
        QCOMPARE(form.pages().page(999)->elements.last().text, QStringLiteral("Page 1000"));
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 999);
        QTest::keyClick(&form, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(form.currentPage(), 0);
        // Only the pages shown were drawn.
        QCOMPARE(form.drawnPages(), 7);
    }

    void pageCountIsCountedAfterTheFirstPageShows()
    {
        int read = 0;
        TReportPreviewForm form(std::make_unique<ReportPages>(listPaginator(38 * 100, &read, true)));
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        QCOMPARE(form.drawnPages(), 1);
        int slices = 1;
        while (!form.countMorePages())
            ++slices;
        QVERIFY(slices > 1);
        QVERIFY(form.pages().complete());
        // The page on show is drawn again, now with the count.
        QCOMPARE(form.drawnPages(), 2);
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Page 1 of 100")));
        QVERIFY(form.pages().page(99)->find(QStringLiteral("Page 100 of 100")));
    }

    void zoomScalesThePage()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        QCOMPARE(form.pageImage().size(), QSize(816, 1056));
        form.setZoom(200);
        QCOMPARE(form.pageImage().size(), QSize(1632, 2112));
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
        QVERIFY(form.saveAsPdf(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(form.pages().count(), 3); // 38 lines a page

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
        MessageSeam::answerWith({QMessageBox::Ok});
        QVERIFY(!form.saveAsPdf(dir.filePath(QStringLiteral("no/such/folder/report.pdf"))));
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QVERIFY(MessageSeam::asked().first().text.startsWith(QStringLiteral("Cannot write")));
        MessageSeam::reset();
    }

    void webExportIsOfferedWhenEnabled()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        auto offered = [&form] {
            QStringList texts;
            for (QAction *action : form.findChild<QToolBar *>()->actions())
                texts.append(action->text());
            return texts;
        };
        QVERIFY(!form.webExportEnabled());
        QVERIFY(!offered().contains(QStringLiteral("Export as HTML...")));
        form.enableWebExport();
        form.enableWebExport(); // once only
        const QStringList texts = offered();
        QCOMPARE(texts.count(QStringLiteral("Export as HTML...")), 1);
        QCOMPARE(texts.mid(texts.indexOf(QStringLiteral("Export as HTML..."))),
                 (QStringList{"Export as HTML...", "Export as XHTML...", "Close"}));
        FileDialogSeam::setNextFileName(QString()); // cancelled: nothing is written or told
        QVERIFY(!form.ExportClick(ReportExport::Format::Xhtml));
        QCOMPARE(FileDialogSeam::asked(), QStringList{"save: Export as XHTML"});
        QCOMPARE(FileDialogSeam::askedFileNames(), QStringList{"Long List.xhtml"});
        FileDialogSeam::reset();
    }
};

QTEST_MAIN(TestReportPreviewForm)
#include "TestReportPreviewForm.moc"
