// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the preview of a long report, the detailed item list with notes (two pages an item):
//  - peak memory of laying out every page and reading the last and the first page again, for
//    5 items (10 pages) against the large collection, each in a process of its own;
//  - "Last" in the preview: the time until the last page is on show, the event loop turning
//    throughout, and the longest the event loop had to wait meanwhile.
//
//   bench_report_preview [items]            (default: 100000)
//   bench_report_preview --peak FOLDER      (internal: lays out the report, prints pages, kB)

#include "common/BenchDatabase.h"
#include "common/BenchItems.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/preview/TReportPreviewForm.h"
#include "reports/printed/PrintedReport.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString Collection = QStringLiteral("Bench");

qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

std::unique_ptr<ReportPages> details(TDataModule1 &dm)
{
    PrintedReport::Request r;
    r.kind = PrintedReport::Kind::ItemDetails;
    r.collection = Collection;
    return std::make_unique<ReportPages>(
        std::make_unique<ReportPaginator>(PrintedReport::definition(r), PrintedReport::rows(dm.database(), r)));
}

int peak(const QString &folder)
{
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error))
        return 1;
    std::unique_ptr<ReportPages> pages = details(dm);
    pages->page(0);
    const int count = pages->count();
    pages->page(count - 1);
    pages->page(0);
    std::printf("%d %lld %lld\n", count, peakKb(), pages->file().size() / 1024);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == u"--peak")
        return peak(args.at(1));
    const int large = args.value(0, QStringLiteral("100000")).toInt();

    QTemporaryDir smallDir;
    QTemporaryDir largeDir;
    QString error;
    {
        TDataModule1 small(smallDir.path());
        TDataModule1 big(largeDir.path());
        if (!openBenchDatabase(small) || !openBenchDatabase(big))
            return 1;
        BenchItemOptions notes;
        notes.notes = true;
        createBenchItems(small, 5 * 50 / 49 + 1, Collection, notes);
        createBenchItems(big, large, Collection, notes);
    }
    for (const QString &folder : {smallDir.path(), largeDir.path()}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), folder});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        std::printf("detailed list, %s pages laid out, last and first read again: peak memory %s kB, page file %s kB\n",
                    figures.value(0).constData(), figures.value(1).constData(), figures.value(2).constData());
    }

    TDataModule1 dm(largeDir.path());
    if (!dm.open(&error))
        return 1;
    DataModule1 = &dm;
    QElapsedTimer t;
    t.start();
    TReportPreviewForm form(details(dm));
    const qint64 firstMs = t.elapsed();
    form.show();
    t.start();
    form.LastPageClick();
    qint64 longestTurn = 0;
    int turns = 0;
    while (form.waiting()) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestTurn = std::max(longestTurn, turn.elapsed());
        ++turns;
    }
    std::printf("detailed list, %d items: first page after %lld ms; Last: page %d of %d on show after %lld ms, "
                "%d turns of the event loop, the longest %lld ms\n",
                large, firstMs, form.currentPage() + 1, form.pages().pageCount(), t.elapsed(), turns, longestTurn);
    DataModule1 = nullptr;
    return 0;
}
