// SPDX-License-Identifier: GPL-3.0-or-later
// Times the HTML publisher: the single table of 100,000 items with the custom fields beside the
// sqlite3 command-line shell writing the same rows and columns as HTML ("-html"), and the page per
// item layout at a tenth of the items and at all of them, to show how it grows. Each figure is the
// best of three runs (one run for the page per item layout at full size); the shell is timed as a
// process, start-up included.
//
//   bench_html_reports [item count]

#include "common/BenchDatabase.h"
#include "common/BenchItems.h"
#include "reports/html/HtmlReportWriter.h"
#include "store/TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString Collection = QStringLiteral("Bench");

double best(int runs, const std::function<double()> &once)
{
    double fastest = -1;
    for (int run = 0; run < runs; ++run) {
        const double seconds = once();
        if (seconds < 0)
            return -1;
        fastest = fastest < 0 ? seconds : std::min(fastest, seconds);
    }
    return fastest;
}

double publish(TDataModule1 &dm, int layout, const QString &mainFile)
{
    QDir(QFileInfo(mainFile).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(mainFile).absolutePath());
    HtmlReportSettings settings;
    settings.collection = Collection;
    settings.layout = layout;
    settings.customFields = true;
    settings.reportTitle = QStringLiteral("Bench");
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        settings.labels[n] = FieldCatalogue::defaultLabel(n);
    QElapsedTimer timer;
    timer.start();
    const HtmlReportResult result = HtmlReportWriter(dm).write(settings, mainFile);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

double shellHtml(const QString &sqlite, const QString &database, const QString &outputFile)
{
    const QString sql = QStringLiteral("SELECT %1 FROM Collection WHERE Collection = 'Bench' ORDER BY Name;")
                            .arg(HtmlReportWriter::tableColumns(true).join(u", "));
    QProcess process;
    process.setStandardOutputFile(outputFile);
    QElapsedTimer timer;
    timer.start();
    process.start(sqlite, {QStringLiteral("-html"), QStringLiteral("-header"), database, sql});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

double itemPages(const QString &root, int count)
{
    const QString folder = QDir(root).filePath(QStringLiteral("data-%1").arg(count));
    QDir().mkpath(folder);
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error))
        return -1;
    createBenchItems(dm, count + count / 49, Collection); // every 50th item belongs to another collection
    const QString index = QDir(root).filePath(QStringLiteral("pages-%1/Detail Index.HTM").arg(count));
    return best(count >= 100000 ? 1 : 3, [&] { return publish(dm, HtmlReportSettings::IndividualPages, index); });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty() || count <= 0) {
        std::fprintf(stderr, "Needs the sqlite3 shell and an item count above 0.\n");
        return 1;
    }
    QTemporaryDir dir;

    const QString folder = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    double core = -1;
    double shell = -1;
    {
        TDataModule1 dm(folder);
        if (!openBenchDatabase(dm))
            return 1;
        createBenchItems(dm, count + count / 49, Collection);
        const QString table = dir.filePath(QStringLiteral("table/table.htm"));
        core = best(3, [&] { return publish(dm, HtmlReportSettings::SingleTable, table); });
        shell =
            best(3, [&] { return shellHtml(sqlite, dm.databasePath(), dir.filePath(QStringLiteral("shell.htm"))); });
    }
    std::printf("Single Table, %d items, 46 columns: curiodex %7.3f s   sqlite3 -html %7.3f s   ratio %5.2f\n", count,
                core, shell, shell > 0 ? core / shell : 0.0);

    const double tenth = itemPages(dir.path(), count / 10);
    std::printf("Individual Pages, %6d items: %8.3f s  (%6.1f us per item)\n", count / 10, tenth,
                tenth * 1e6 / (count / 10));
    const double all = itemPages(dir.path(), count);
    std::printf("Individual Pages, %6d items: %8.3f s  (%6.1f us per item)\n", count, all, all * 1e6 / count);
    return 0;
}
