// SPDX-License-Identifier: GPL-3.0-or-later
// Times the printed reports on large collections:
//  - the summary value list's first page in the preview, for a small and a large collection;
//  - the whole summary value list written as PDF, against a bare loop that reads the same rows and
//    draws the same texts at the same places with QPdfWriter and no report engine;
//  - the all-collection basic report, against the sqlite3 shell summing the same four columns;
//  - the peak memory of writing a 10-page and an 1,800-page PDF, each in a process of its own.
//
//   bench_reports [small large]          (default: 1000 100000)
//   bench_reports --peak FOLDER engine|bare   (internal: writes the summary list, prints the peak kB)

#include "common/BenchDatabase.h"
#include "common/BenchItems.h"
#include "reports/BareSummaryPdf.h"
#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/preview/TReportPreviewForm.h"
#include "reports/printed/PrintedReport.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString Collection = QStringLiteral("Bench");

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

PrintedReport::Request request(PrintedReport::Kind kind)
{
    PrintedReport::Request r;
    r.kind = kind;
    r.collection = Collection;
    r.reportTitle = QStringLiteral("Bench");
    return r;
}

std::unique_ptr<ReportPaginator> paginator(TDataModule1 &dm, PrintedReport::Kind kind)
{
    const PrintedReport::Request r = request(kind);
    return std::make_unique<ReportPaginator>(PrintedReport::definition(r), PrintedReport::rows(dm.database(), r));
}

int peak(const QString &folder, const QString &mode)
{
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error))
        return 1;
    QTemporaryDir out;
    if (mode == u"read") {
        // Only reading the rows of the report: what the database's page cache and memory map take.
        PrintedReport::Request r;
        r.kind = PrintedReport::Kind::SummaryValue;
        r.collection = Collection;
        std::unique_ptr<ReportRowSource> rows = PrintedReport::rows(dm.database(), r);
        ReportRow row;
        int count = 0;
        while (rows->next(&row))
            ++count;
        std::printf("%d %lld\n", count, statusKb("VmHWM:"));
        return 0;
    }
    if (mode == u"bare") {
        const int pages = bareSummaryPdf(dm, Collection, out.filePath(QStringLiteral("r.pdf")));
        std::printf("%d %lld\n", pages, statusKb("VmHWM:"));
        return 0;
    }
    std::unique_ptr<ReportPaginator> p = paginator(dm, PrintedReport::Kind::SummaryValue);
    int pages = 0;
    ReportPdfWriter::writeFile(*p, out.filePath(QStringLiteral("r.pdf")), dm.databasePath(), &error, &pages);
    std::printf("%d %lld\n", pages, statusKb("VmHWM:"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == u"--peak")
        return peak(args.at(1), args.at(2));
    const int small = args.value(0, QStringLiteral("1000")).toInt();
    const int large = args.value(1, QStringLiteral("100000")).toInt();

    QTemporaryDir smallDir;
    QTemporaryDir largeDir;
    TDataModule1 smallDm(smallDir.path());
    TDataModule1 largeDm(largeDir.path());
    QString error;
    if (!openBenchDatabase(smallDm) || !openBenchDatabase(largeDm))
        return 1;
    createBenchItems(smallDm, small, Collection);
    createBenchItems(largeDm, large, Collection);
    DataModule1 = &largeDm;

    QElapsedTimer t;
    for (auto [dm, n] : {std::pair{&smallDm, small}, std::pair{&largeDm, large}}) {
        t.start();
        TReportPreviewForm form(std::make_unique<ReportPages>(paginator(*dm, PrintedReport::Kind::SummaryValue)));
        std::printf("summary list, %d items: first page in the preview after %lld ms\n", n, t.elapsed());
    }

    QTemporaryDir out;
    t.start();
    std::unique_ptr<ReportPaginator> report = paginator(largeDm, PrintedReport::Kind::SummaryValue);
    int pages = 0;
    ReportPdfWriter::writeFile(*report, out.filePath(QStringLiteral("engine.pdf")), largeDm.databasePath(), &error,
                               &pages);
    const qint64 engineMs = t.elapsed();
    t.start();
    const int barePages = bareSummaryPdf(largeDm, Collection, out.filePath(QStringLiteral("bare.pdf")));
    const qint64 bareMs = t.elapsed();
    std::printf("summary list, %d items, %d pages to PDF: engine %lld ms (%lld kB), bare loop %lld ms (%d pages, "
                "%lld kB): ratio %.2f\n",
                large, pages, engineMs, QFileInfo(out.filePath(QStringLiteral("engine.pdf"))).size() / 1024, bareMs,
                barePages, QFileInfo(out.filePath(QStringLiteral("bare.pdf"))).size() / 1024,
                double(engineMs) / std::max<qint64>(bareMs, 1));

    t.start();
    std::unique_ptr<ReportPaginator> basic = paginator(largeDm, PrintedReport::Kind::CollectionValueBasic);
    ReportPdfWriter::writeFile(*basic, out.filePath(QStringLiteral("basic.pdf")), largeDm.databasePath(), &error,
                               &pages);
    const qint64 basicMs = t.elapsed();
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!shell.isEmpty()) {
        t.start();
        QProcess sqlite;
        sqlite.start(shell, {largeDm.databasePath(),
                             QStringLiteral("select count(*), sum(RetailPrice), sum(PurchasePrice), sum(CurrentValue), "
                                            "sum(InsuredValue) from Collection;")});
        sqlite.waitForFinished(-1);
        const qint64 shellMs = t.elapsed();
        std::printf("all-collection basic, %d items: report %lld ms, sqlite3 shell %lld ms: ratio %.2f (shell: %s)\n",
                    large, basicMs, shellMs, double(basicMs) / std::max<qint64>(shellMs, 1),
                    sqlite.readAllStandardOutput().trimmed().constData());
    }

    // Peak memory in processes of their own: 10 pages against the large list.
    const int tenPages = 10 * 56;
    QTemporaryDir tenDir;
    {
        TDataModule1 dm(tenDir.path());
        dm.open(&error);
        createBenchItems(dm, tenPages * 50 / 49, Collection);
    }
    // "read" only reads the rows: the database's page cache (32 MiB at most) and its memory map grow
    // with the rows read, whatever is done with them; the writers' own share is what they add to it.
    for (const QString &way : {QStringLiteral("read"), QStringLiteral("engine"), QStringLiteral("bare")}) {
        for (const QString &folder : {tenDir.path(), largeDir.path()}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), folder, way});
            child.waitForFinished(-1);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            std::printf("summary list to PDF (%s), %s %s: peak memory %s kB\n", qPrintable(way),
                        figures.value(0).constData(), way == u"read" ? "rows" : "pages", figures.value(1).constData());
        }
    }
    DataModule1 = nullptr;
    return 0;
}
