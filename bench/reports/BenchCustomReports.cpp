// SPDX-License-Identifier: GPL-3.0-or-later
// Times the starter custom report "Inventory List" over a small and a large database:
//  - the first page as the preview asks for it (the pages of the report, then page 0);
//  - the whole report written as PDF, against a bare loop that reads the same rows and draws the
//    same texts at the same places with QPdfWriter and no report engine, for as many pages.
//
//   bench_custom_reports [small large]          (default: 1000 100000)

#include "BarePdf.h"
#include "common/BenchDatabase.h"
#include "common/BenchItems.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportLayout.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/custom/StarterReports.h"
#include "store/Money.h"
#include "store/TDataModule1.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString Collection = QStringLiteral("Bench");

ReportLayout inventoryList()
{
    for (const ReportLayout &layout : StarterReports::layouts())
        if (layout.name == u"Inventory List")
            return layout;
    return {};
}

std::unique_ptr<ReportPages> pagesOf(TDataModule1 &dm, const ReportLayout &layout)
{
    DataDictionary dictionary;
    QString error;
    if (!CustomReportRun::prepare(dm, Collection, &dictionary, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(dm.databasePath(), dictionary, layout, Collection, &error);
    if (!pages)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return pages;
}

// The texts of the inventory list drawn straight onto a PDF writer: the same page, the same rows
// read in the same order, the same number of pages.
void bareLoop(TDataModule1 &dm, const ReportLayout &layout, int rows, int pages, const QString &path)
{
    BarePdf pdf(path, layout.definition.page.pageLayout());
    const QLocale locale = Money::currencyLocale();
    const qreal moneyLeft = 0.5 + 10 - 4 * 1.4;
    const QDate today = QDate::currentDate();
    auto frame = [&](int page) {
        pdf.bold();
        pdf.text(layout.name, 0.5, 0.5, 5);
        pdf.regular();
        pdf.text(locale.toString(today, QLocale::ShortFormat), 5.5, 0.6, 5, Qt::AlignRight);
        pdf.text(QStringLiteral("Page %1 of %2").arg(page).arg(pages), 0.5, 7.75, 10, Qt::AlignHCenter);
        pdf.bold();
        pdf.text(QStringLiteral("Name"), 0.5, 1.0, 2.6);
        pdf.text(QStringLiteral("Collection"), 3.2, 1.0, 1.6);
        for (int c = 0; c < 4; ++c)
            pdf.text(QStringLiteral("Value"), moneyLeft + c * 1.4, 1.0, 1.4, Qt::AlignRight);
        pdf.line(0.5, 1.22, 10.5, 1.22);
        pdf.regular();
    };
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("Select Name, Collection, RetailPrice, PurchasePrice, CurrentValue, InsuredValue "
                          "From Collection Order By Collection, Name"));
    const int perPage = std::max(1, (rows + pages - 1) / std::max(pages, 1));
    int page = 1;
    int line = 0;
    frame(page);
    while (q.next()) {
        if (line == perPage) {
            pdf.newPage();
            frame(++page);
            line = 0;
        }
        const qreal y = 1.3 + line * 0.22;
        pdf.text(q.value(0).toString(), 0.5, y, 2.6);
        pdf.text(q.value(1).toString(), 3.2, y, 1.6);
        for (int c = 0; c < 4; ++c)
            pdf.text(pdf.money(q.value(2 + c).toLongLong()), moneyLeft + c * 1.4, y, 1.4, Qt::AlignRight);
        ++line;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int small = args.value(0, QStringLiteral("1000")).toInt();
    const int large = args.value(1, QStringLiteral("100000")).toInt();
    const ReportLayout layout = inventoryList();

    QElapsedTimer t;
    for (const int n : {small, large}) {
        BenchDatabase db;
        if (!db.open())
            return 1;
        TDataModule1 &dm = db.dm();
        QString error;
        createBenchItems(dm, n, Collection);
        if (n == small) {
            // Fonts and the first statements are loaded once per process; not part of either figure.
            std::unique_ptr<ReportPages> warm = pagesOf(dm, layout);
            if (warm)
                warm->page(0);
        }

        t.start();
        std::unique_ptr<ReportPages> pages = pagesOf(dm, layout);
        if (!pages || !pages->page(0))
            return 1;
        std::printf("Inventory List, %d items: first page after %lld ms\n", n, t.elapsed());

        QTemporaryDir out;
        t.start();
        pages = pagesOf(dm, layout);
        const QString enginePdf = out.filePath(QStringLiteral("engine.pdf"));
        if (!pages || !ReportPdfWriter::writeFile(*pages, enginePdf, dm.databasePath(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const qint64 engineMs = t.elapsed();
        const int count = pages->count();
        t.start();
        const QString barePdf = out.filePath(QStringLiteral("bare.pdf"));
        bareLoop(dm, layout, n, count, barePdf);
        const qint64 bareMs = t.elapsed();
        std::printf("Inventory List, %d items, %d pages to PDF: engine %lld ms (%lld kB), bare loop %lld ms (%lld kB): "
                    "ratio %.2f\n",
                    n, count, engineMs, QFileInfo(enginePdf).size() / 1024, bareMs, QFileInfo(barePdf).size() / 1024,
                    double(engineMs) / std::max<qint64>(bareMs, 1));
    }
    return 0;
}
