// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/ListReport.h"
#include "reports/engine/ReportPages.h"
#include "reports/preview/TReportPreviewForm.h"
#include "reports/printed/PrintedReport.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include "reports/engine/QueryRowSource.h"
#include "store/Table.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

// The print preview: lays out and draws only what is shown, pages and zooms, saves and prints.
class TestReportPreviewForm : public QObject
{
    Q_OBJECT

private:
    // Wraps listPaginator's pages in a ReportPages that takes ownership of them. The int behind
    // read is handed on to listPaginator, and the tests hold its value under small bounds while
    // the form has shown only its first pages.
    static std::unique_ptr<ReportPages> listPages(int rows, int *read)
    {
        return std::make_unique<ReportPages>(listPaginator(rows, read));
    }

    // What the event loop does while the window is open, to the end.
    static void layOutAll(TReportPreviewForm &form)
    {
        // layOutSlice returns false while layout is unfinished, so the empty body calls it again
        // until it returns true; the tests drive layout this way instead of running the event
        // loop.
        while (!form.layOutSlice())
            ;
    }

    // Builds ReportPages for one of the printed reports over the test database's Coins collection;
    // the definition and the row source both come from PrintedReport for the same request, so kind
    // and collection stay in step.
    static std::unique_ptr<ReportPages> printedPages(TestDatabase &db, PrintedReport::Kind kind)
    {
        PrintedReport::Request request;
        request.kind = kind;
        request.collection = QStringLiteral("Coins");
        return std::make_unique<ReportPages>(std::make_unique<ReportPaginator>(
            PrintedReport::definition(request), PrintedReport::rows(db.dm().database(), request)));
    }

    // The text of each page of a PDF file.
    static QStringList pdfPages(const QString &path)
    {
        // If pdftotext cannot be found the path is empty, only a warning is logged and the process
        // below fails to start. Its output is then empty: split gives one empty piece, that piece
        // is dropped, and the caller gets an empty list, so its page-count check fails instead of
        // the run crashing.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            qWarning("pdftotext is missing: run scripts/install-deps");
        QProcess reader;
        // -layout keeps the text in its placed columns, and the trailing "-" sends the text to
        // standard output instead of a file.
        reader.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        reader.waitForFinished(60000);
        // pdftotext ends each page with a form feed, so splitting on it leaves an empty piece
        // after the last page: a three-page file gives four pieces, and the check below drops the
        // blank fourth.
        QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Finds a toolbar action by its exact visible text, searching the form's first QToolBar child;
    // returns nullptr when no action has that text.
    static QAction *action(TReportPreviewForm &form, const QString &text)
    {
        for (QAction *a : form.findChild<QToolBar *>()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private Q_SLOTS:
    // With 38 rows a page, 38 * 1000 rows make 1000 pages; the form must open on page 0 without
    // laying out or drawing the rest.
    void opensAtOnceAndPagesOnDemand()
    {
        int read = 0;
        TReportPreviewForm form(listPages(38 * 1000, &read));
        QCOMPARE(form.windowTitle(), QStringLiteral("Long List"));
        QVERIFY(!form.isModal());
        QCOMPARE(form.currentPage(), 0);
        // The form is already built, yet read must stay under 100, far below 38000; QVERIFY2
        // prints the actual count if it does not.
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        QCOMPARE(form.drawnPages(), 1);

        // The two PageDown presses show pages 1 and 2, PageUp shows page 1 again, and page 0 was
        // drawn at open. That accounts for the four draws checked below, so going back to a page
        // draws it again.
        QTest::keyClick(&form, Qt::Key_PageDown);
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 2);
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(form.currentPage(), 1);
        QVERIFY(read < 200);
        QCOMPARE(form.drawnPages(), 4);

        // Ctrl+End asks for the last page, which exists only once everything is laid out, so
        // layOutAll runs the remaining slices before the checks.
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
        layOutAll(form);
        // currentPage is zero-based: 999 is the thousandth page.
        QCOMPARE(form.currentPage(), 999);
        QCOMPARE(form.pages().count(), 1000);
        // The footer is the last element placed on each page, so its text gives that page's
        // number.
        QCOMPARE(form.pages().page(999)->elements.last().text, QStringLiteral("Page 1000"));
        // PageDown on the last page leaves it there; Ctrl+Home then returns to index 0.
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.currentPage(), 999);
        QTest::keyClick(&form, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(form.currentPage(), 0);
        // Only the pages shown were drawn.
        QCOMPARE(form.drawnPages(), 7);
    }

    // The third argument to listPaginator puts an "of M" total in the footer, which cannot be
    // known until the last of the 100 pages is laid out.
    void pageCountIsCountedAfterTheFirstPageShows()
    {
        int read = 0;
        TReportPreviewForm form(std::make_unique<ReportPages>(listPaginator(38 * 100, &read, true)));
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        QCOMPARE(form.drawnPages(), 1);
        // Until layout ends, the label shows "?" for the total.
        QCOMPARE(form.pageLabelText(), QStringLiteral("Page 1 of ?"));
        layOutAll(form);
        QVERIFY(form.pages().complete());
        // The page on show is drawn again, now with the count.
        QCOMPARE(form.drawnPages(), 2);
        // Once layout completes, pages laid out before the total was known carry it too, from page
        // 0 to page 99.
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Page 1 of 100")));
        QVERIFY(form.pages().page(99)->find(QStringLiteral("Page 100 of 100")));
    }

    // At 100% the page image is 816 by 1056 pixels; setZoom(200) doubles both sides.
    void zoomScalesThePage()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        QCOMPARE(form.pageImage().size(), QSize(816, 1056));
        form.setZoom(200);
        QCOMPARE(form.pageImage().size(), QSize(1632, 2112));
        // From 200, Ctrl+Minus gives 150, a step of 50, while the plus/minus test steps by 25 near
        // 100, so the step size depends on the current zoom.
        QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form.zoom(), 150);
        // Values above the range are clamped: 1000 becomes 300.
        form.setZoom(1000);
        QCOMPARE(form.zoom(), 300);
    }

    // 100 rows at 38 a page lay out as 38, 38 and 24, which makes three pages. The count is read
    // straight after saveAsPdf returns, so saving lays out every page before it returns.
    void savesAndPrintsEveryPage()
    {
        int read = 0;
        TReportPreviewForm form(listPages(100, &read));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form.saveAsPdf(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF file begins with the bytes "%PDF-", so this checks the format without parsing
        // it.
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(form.pages().count(), 3); // 38 lines a page

        // A QPrinter set to PdfFormat with an output file name writes to that file instead of a
        // device, so printTo can be checked anywhere; more than 1000 bytes is taken as a sign that
        // content was written.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(form.printTo(printer));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("printed.pdf"))).size() > 1000);
    }

    // Writing into a folder that does not exist fails: saveAsPdf returns false, and exactly one
    // Error message starting "Cannot write" is raised and answered with the queued Ok.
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
        // MessageSeam is used through static calls, so what it records outlives this form; reset
        // stops it carrying into later tests.
        MessageSeam::reset();
    }

    // The web export actions are absent until enableWebExport is called, and a second call must
    // not add them again.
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
        // The two export actions are inserted together, directly before Close.
        QCOMPARE(texts.mid(texts.indexOf(QStringLiteral("Export as HTML...")), 3),
                 (QStringList{"Export as HTML...", "Export as XHTML...", "Close"}));
        // An empty file name makes the save dialog come back with nothing chosen; ExportClick then
        // returns false.
        FileDialogSeam::setNextFileName(QString()); // cancelled: nothing is written or told
        QVERIFY(!form.ExportClick(ReportExport::Format::Xhtml));
        QCOMPARE(FileDialogSeam::asked(), QStringList{"save: Export as XHTML"});
        // The offered name is the window title plus the format's suffix.
        QCOMPARE(FileDialogSeam::askedFileNames(), QStringList{"Long List.xhtml"});
        FileDialogSeam::reset();
    }
    // Three rows fit on one page, so the total is already known when the form opens and every
    // paging action is disabled.
    void aOnePageReportSaysSo()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        QCOMPARE(form.pageLabelText(), QStringLiteral("Page 1 of 1"));
        for (const QString &name :
             {QStringLiteral("Next"), QStringLiteral("Last"), QStringLiteral("First"), QStringLiteral("Prior")})
            QVERIFY2(!action(form, name)->isEnabled(), qPrintable(name));
    }

    // The x of Next is read while the label says "Page 1 of ?" and again at "Page 1999 of 2000".
    // Equal values mean the label's space does not grow with its text. show() and waiting for
    // exposure are needed so the toolbar widgets have real geometry.
    void theButtonsStayPutAsTheLabelWidens()
    {
        int read = 0;
        TReportPreviewForm form(listPages(38 * 2000, &read));
        QCOMPARE(form.pageLabelText(), QStringLiteral("Page 1 of ?"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QToolBar *bar = form.findChild<QToolBar *>();
        const int next = bar->widgetForAction(action(form, QStringLiteral("Next")))->x();
        layOutAll(form);
        // GoToPageClick takes a one-based number: 1999 shows "Page 1999".
        form.GoToPageClick(1999);
        QCOMPARE(form.pageLabelText(), QStringLiteral("Page 1999 of 2000"));
        QCOMPARE(bar->widgetForAction(action(form, QStringLiteral("Next")))->x(), next);
    }

    // 3000 pages are far from laid out, so LastPageClick cannot show the page at once. The form
    // enters a waiting state with progress text and a visible Cancel action.
    void lastAndATypedPageWaitWithProgressAndCancel()
    {
        int read = 0;
        TReportPreviewForm form(listPages(38 * 3000, &read));
        form.LastPageClick();
        QVERIFY(form.waiting());
        QVERIFY(form.progressText().startsWith(QStringLiteral("Laying out page ")));
        QVERIFY(action(form, QStringLiteral("Cancel"))->isVisible());
        form.CancelClick();
        QVERIFY(!form.waiting());
        QVERIFY(!action(form, QStringLiteral("Cancel"))->isVisible());
        // Even after layout finishes, the cancelled jump is not carried out, and page 0 stays on
        // show.
        layOutAll(form);
        QCOMPARE(form.currentPage(), 0); // cancelled: the page on show stays

        // A page number typed and Enter.
        auto *edit = form.findChild<QLineEdit *>();
        edit->setText(QStringLiteral("2500"));
        // The typed number is one-based, so 2500 shows index 2499. All pages are laid out by now,
        // so the later LastPageClick shows index 2999 at once and Next is disabled.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form.currentPage(), 2499);
        QCOMPARE(form.pageLabelText(), QStringLiteral("Page 2500 of 3000"));
        form.LastPageClick();
        QCOMPARE(form.currentPage(), 2999);
        QVERIFY(!action(form, QStringLiteral("Next"))->isEnabled());
    }

    // The export accepts the chosen name and starts waiting for layout; after one slice, Escape
    // cancels it.
    void aCancelledExportLeavesNoFile()
    {
        int read = 0;
        TReportPreviewForm form(listPages(38 * 3000, &read));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        FileDialogSeam::setNextFileName(path);
        QVERIFY(form.ExportClick(ReportExport::Format::Pdf));
        QVERIFY(form.waiting());
        form.layOutSlice();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
        QVERIFY(!form.waiting());
        layOutAll(form);
        // Hidden files are listed too, so a partly written file with a dot name would also fail
        // this check; none may remain, and no status is shown.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(form.statusText().isEmpty());
        FileDialogSeam::reset();
    }

    // 100 rows make three pages. The HTML rows name the first page's file and later pages' files,
    // which carry the page number after the title, so a file for any page that would be replaced
    // must trigger the question.
    void exportsOfferTheNameAskBeforeReplacingAndTellWhere_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("existing"); // a file the export would replace
        QTest::newRow("PDF") << int(ReportExport::Format::Pdf) << QStringLiteral("Long List.pdf");
        QTest::newRow("HTML, its first page") << int(ReportExport::Format::Html) << QStringLiteral("Long List.html");
        QTest::newRow("HTML, a later page") << int(ReportExport::Format::Html) << QStringLiteral("Long List2.html");
        QTest::newRow("XHTML, a later page") << int(ReportExport::Format::Xhtml) << QStringLiteral("Long List3.xhtml");
    }
    void exportsOfferTheNameAskBeforeReplacingAndTellWhere()
    {
        QFETCH(int, format);
        QFETCH(QString, existing);
        int read = 0;
        TReportPreviewForm form(listPages(100, &read));
        form.enableWebExport();
        QTemporaryDir dir;
        // suffix gives the extension for the format, so path is "Long List." plus that extension,
        // the name the dialog is expected to offer.
        const QString suffix = ReportExport::suffix(ReportExport::Format(format));
        const QString path = dir.filePath(QStringLiteral("Long List.") + suffix);
        QFile old(dir.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();

        // Refused: nothing written, the old file as it was.
        FileDialogSeam::setNextFileName(path);
        // When the answer is No, the export call still returns true. After layout, the old
        // four-byte file is unchanged, the confirmation named it with native separators, and it is
        // the only file in the folder.
        MessageSeam::answerWith({QMessageBox::No});
        QVERIFY(form.ExportClick(ReportExport::Format(format)));
        layOutAll(form);
        QCOMPARE(FileDialogSeam::askedFileNames(), QStringList{QStringLiteral("Long List.") + suffix});
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Confirmation);
        QVERIFY2(MessageSeam::asked().first().text.contains(QDir::toNativeSeparators(dir.filePath(existing))),
                 qPrintable(MessageSeam::asked().first().text));
        QVERIFY(form.statusText().isEmpty());
        QVERIFY(QFile(dir.filePath(existing)).open(QIODevice::ReadOnly));
        QCOMPARE(QFileInfo(dir.filePath(existing)).size(), 4);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // Agreed: written, and the status line says where.
        FileDialogSeam::setNextFileName(path);
        // When the answer is Yes, asked() holds one entry again, so answerWith starts a fresh
        // record. No slices are run before the files are checked, and both the chosen file and the
        // replaced one now hold more than four bytes; for PDF they are the same file.
        MessageSeam::answerWith({QMessageBox::Yes});
        QVERIFY(form.ExportClick(ReportExport::Format(format)));
        QCOMPARE(MessageSeam::asked().size(), 1);
        QVERIFY(QFileInfo(path).size() > 4);
        QVERIFY(QFileInfo(dir.filePath(existing)).size() > 4);
        QCOMPARE(form.statusText(), QStringLiteral("Saved as %1").arg(QDir::toNativeSeparators(path)));

        // Nothing there: not asked.
        MessageSeam::answerWith({});
        FileDialogSeam::setNextFileName(dir.filePath(QStringLiteral("fresh.") + suffix));
        QVERIFY(form.ExportClick(ReportExport::Format(format)));
        QVERIFY(MessageSeam::asked().isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("fresh.") + suffix)));
        MessageSeam::reset();
        FileDialogSeam::reset();
    }

    // The query names a table that does not exist. Once layout runs, the failure must surface as
    // exactly one Error message that includes the table's name.
    void aReadErrorIsShownAsAMessage()
    {
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        std::unique_ptr<ReportPages> pages = std::make_unique<ReportPages>(std::make_unique<ReportPaginator>(
            PrintedReport::definition({}),
            std::make_unique<QueryRowSource>(db.dm().database(), QStringList{QStringLiteral("Select * From Nowhere")},
                                             QStringList{QStringLiteral("Name")})));
        MessageSeam::answerWith({QMessageBox::Ok});
        TReportPreviewForm form(std::move(pages));
        layOutAll(form);
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QVERIFY2(MessageSeam::asked().first().text.contains(QStringLiteral("Nowhere")),
                 qPrintable(MessageSeam::asked().first().text));
        MessageSeam::reset();
    }

    // Plus and Minus work without Ctrl and step by 25 here: 100 to 125, then back through 100 to
    // 75.
    void zoomsWithPlusMinusAndTheControlWheel()
    {
        int read = 0;
        TReportPreviewForm form(listPages(3, &read));
        QTest::keyClick(&form, Qt::Key_Plus);
        QCOMPARE(form.zoom(), 125);
        QTest::keyClick(&form, Qt::Key_Minus);
        QTest::keyClick(&form, Qt::Key_Minus);
        QCOMPARE(form.zoom(), 75);
        QWidget *viewport = form.findChild<QScrollArea *>()->viewport();
        // An angle delta of 120 on y is one wheel notch upwards. With Control held it zooms from
        // 75 to 100 on the viewport and does not change the page.
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &up);
        QCOMPARE(form.zoom(), 100);
        QCOMPARE(form.currentPage(), 0);
    }

    // Items deleted, added or edited while the preview is open: what is printed is what was
    // previewed, every page of it, from the one reading of the rows.
    void printsWhatWasPreviewedWhateverChangesMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deleted") << QStringLiteral("deleted");
        QTest::newRow("added") << QStringLiteral("added");
        QTest::newRow("edited") << QStringLiteral("edited");
    }
    // 40 items at two pages each make 80 pages. NextPageClick makes the form lay out its first
    // pages before the table is changed.
    void printsWhatWasPreviewedWhateverChangesMeanwhile()
    {
        QFETCH(QString, change);
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        QList<qint64> ids;
        for (int i = 1; i <= 40; ++i)
            ids.append(db.addItem(QStringLiteral("Coins"),
                                  {{QStringLiteral("Name"), QStringLiteral("Coin %1").arg(i, 2, 10, QChar(u'0'))},
                                   {QStringLiteral("Notes"), QStringLiteral("Note %1").arg(i)}}));
        TReportPreviewForm form(printedPages(db, PrintedReport::Kind::ItemDetails));
        form.NextPageClick();
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Coin 01")));

        Table &items = *db.dm().CollectionsTable;
        items.open();
        if (change == u"deleted") {
            // mid(10) skips the first ten ids, so items 11 to 40 are removed.
            for (const qint64 id : ids.mid(10)) {
                QVERIFY(items.locate(QStringLiteral("ID"), id));
                items.remove();
            }
        } else if (change == u"added") {
            for (int i = 0; i < 5; ++i)
                db.addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Coin 30a%1").arg(i)}});
        } else {
            // Index 29 is the thirtieth item, "Coin 30".
            QVERIFY(items.locate(QStringLiteral("ID"), ids.at(29)));
            items.edit();
            items.setFieldValue(QStringLiteral("Name"), QStringLiteral("Renamed"));
            items.post();
        }
        items.close();

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(form.printTo(printer));
        const QStringList printed = pdfPages(printer.outputFileName());
        QCOMPARE(printed.size(), 80);
        QCOMPARE(form.pages().count(), 80);
        for (int i = 0; i < 80; ++i) {
            const LaidOutPage *page = form.pages().page(i);
            QVERIFY(page);
            // Each item takes two pages, and only the even one is checked for the name. For
            // example, page 58 gives 58 / 2 + 1 = 30, so it must show "Coin 30", the item the
            // edited case renamed.
            const QString coin = QStringLiteral("Coin %1").arg(i / 2 + 1, 2, 10, QChar(u'0'));
            QVERIFY2(i % 2 == 1 || page->find(coin), qPrintable(coin));
            QVERIFY2(i % 2 == 1 || printed.at(i).contains(coin), qPrintable(coin));
        }
        // Neither the renamed name nor the five added items may reach the printed text.
        QVERIFY(!printed.join(QString()).contains(QStringLiteral("Renamed")));
        QVERIFY(!printed.join(QString()).contains(QStringLiteral("Coin 30a")));
    }

    // A report that shows "Page N of M", written while items are being added: M is the number of
    // pages written.
    void ofMIsThePagesWrittenWhileItemsAreAdded()
    {
        // 200 items are present before the export; at 38 rows a page that is 5 full pages plus 10
        // rows, so 6 pages.
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        for (int i = 1; i <= 200; ++i)
            db.addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Coin %1").arg(i)}});
        // A zero-row listPaginator is made only to borrow its definition, the one with the "Page N
        // of M" footer; the rows come from a query over the Collection table instead.
        std::unique_ptr<ReportPaginator> list = listPaginator(0, nullptr, true);
        ReportDefinition definition = list->definition();
        auto pages = std::make_unique<ReportPages>(std::make_unique<ReportPaginator>(
            definition, std::make_unique<QueryRowSource>(db.dm().database(),
                                                         QStringList{QStringLiteral("Select Name From Collection")},
                                                         QStringList{QStringLiteral("Name")})));
        TReportPreviewForm form(std::move(pages));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("count.pdf"));
        FileDialogSeam::setNextFileName(path);
        QVERIFY(form.ExportClick(ReportExport::Format::Pdf));
        // 40 more items are added before every slice while the export waits; none may appear, and
        // M must equal the six pages actually written.
        while (form.waiting()) {
            // Another writer adds items between slices of laying out.
            for (int i = 0; i < 40; ++i)
                db.addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Late %1").arg(i)}});
            form.layOutSlice();
        }
        const QStringList written = pdfPages(path);
        QCOMPARE(written.size(), 6); // 200 rows, 38 a page
        for (int i = 0; i < written.size(); ++i)
            QVERIFY2(written.at(i).contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(written.size())),
                     qPrintable(written.at(i).right(100)));
        QVERIFY(!written.join(QString()).contains(QStringLiteral("Late")));
        FileDialogSeam::reset();
    }
    // checkForChanges only offers a refresh; the laid-out pages are left alone until RefreshClick.
    void offersToRefreshWhenItemsChange()
    {
        TestDatabase db;
        db.addCollection(QStringLiteral("Coins"));
        db.addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Penny")}});
        PrintedReport::Request request;
        request.kind = PrintedReport::Kind::SummaryValue;
        request.collection = QStringLiteral("Coins");
        const QSqlDatabase connection = db.dm().database();
        // The pages are built from a factory, so a refresh can make a fresh paginator over fresh
        // rows; request and connection are captured by value for those later calls.
        TReportPreviewForm form(std::make_unique<ReportPages>([request, connection] {
            return std::make_unique<ReportPaginator>(PrintedReport::definition(request),
                                                     PrintedReport::rows(connection, request));
        }));
        layOutAll(form);
        // Nothing has changed since layout, so no refresh is offered.
        form.checkForChanges();
        QVERIFY(!form.refreshOffered());

        db.addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Newcomer")}});
        form.checkForChanges();
        QVERIFY(form.refreshOffered());
        QVERIFY(action(form, QStringLiteral("Refresh"))->isVisible());
        // Until the user asks, the pages stay what they were.
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Grand Total (1 Items)")));
        QVERIFY(!form.pages().page(0)->find(QStringLiteral("Newcomer")));

        // After RefreshClick and layout, page 0 shows the new item and a total of two, and the
        // offer is withdrawn; checking again finds nothing new.
        form.RefreshClick();
        layOutAll(form);
        QVERIFY(!form.refreshOffered());
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Newcomer")));
        QVERIFY(form.pages().page(0)->find(QStringLiteral("Grand Total (2 Items)")));
        form.checkForChanges();
        QVERIFY(!form.refreshOffered());
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs each private slot as a
// test; the .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestReportPreviewForm)
#include "TestReportPreviewForm.moc"
