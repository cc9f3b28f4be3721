// SPDX-License-Identifier: GPL-3.0-or-later
// Times `curiodex-cli import` and `curiodex-cli export` against the sqlite3 shell doing the same
// in the same run, as whole processes (start-up included), on the standard benchmark files that
// the shared generator writes (make-items), with list fields that bring a new value per item
// (--lists unique) and with a few values repeated (--lists few), for 1,000 items and for the large
// count. The shell's side is exactly `sqlite3 NEW.db ".import --csv FILE items"` and
// `sqlite3 -csv -header NEW.db "SELECT * FROM items"` (the same rows, heading included). Every
// import starts from a fresh data folder holding an empty collection and a fresh database for the
// shell. Each time is the median of the runs, each peak resident memory the highest of them.
//
//   bench_cli_exchange [large item count] [--runs N] [--generator PATH] [--cli PATH] [--keep]

#include "BenchCsvFiles.h"
#include "common/BenchFigures.h"
#include "common/BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace BenchCsvFiles;

namespace {

struct Figures
{
    QList<double> seconds;
    double peakMiB = 0; // the highest peak

    void add(const BenchProcessRun &run)
    {
        seconds.append(run.seconds);
        peakMiB = std::max(peakMiB, run.peakMiB);
    }
    double median() const { return ::median(seconds); }
};

struct Case
{
    QString lists; // "unique" or "few"
    int items = 0;
    QString file;
    Figures shellImport, cliImport, shellExport, cliExport;
};

bool startsWith(const QString &path, const QByteArray &expected)
{
    QFile said(path);
    return said.open(QIODevice::ReadOnly) && said.readAll().startsWith(expected);
}

void printRatio(const char *what, const Figures &cli, const Figures &shell, const char *limit)
{
    std::printf("  %-8s curiodex-cli %7.3f s %7.1f MiB | sqlite3 %7.3f s %7.1f MiB | ratio %5.2f (at most %s)\n", what,
                cli.median(), cli.peakMiB, shell.median(), shell.peakMiB, cli.median() / shell.median(), limit);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList arguments = app.arguments();
    const bool keep = arguments.removeAll(QStringLiteral("--keep")) > 0;
    const QString cli = takeOption(arguments, QStringLiteral("--cli"), QStringLiteral(CURIODEX_CLI));
    const QString generator = takeOption(arguments, QStringLiteral("--generator"), QStringLiteral(MAKE_ITEMS));
    const int runs = std::max(3, takeOption(arguments, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const int large = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    const QString sqlite = findShell(cli);
    if (sqlite.isEmpty())
        return 1;
    if (!QFileInfo(generator).isExecutable()) {
        std::fprintf(stderr, "Needs the benchmark file generator; give its path with --generator.\n");
        return 1;
    }

    QTemporaryDir dir;
    keepFolder(dir, keep);
    QList<Case> cases;
    for (const QString &lists : {QStringLiteral("unique"), QStringLiteral("few")}) {
        for (const int items : {1000, large}) {
            Case c{lists, items, dir.filePath(QStringLiteral("items-%1-%2.csv").arg(lists).arg(items)), {}, {}, {}, {}};
            if (!generate(generator, items, c.file, lists))
                return 1;
            cases.append(c);
        }
    }

    const QString output = dir.filePath(QStringLiteral("said.txt"));
    for (int run = 0; run < runs; ++run) {
        for (Case &c : cases) {
            const QString tag = QStringLiteral("%1-%2-%3").arg(c.lists).arg(c.items).arg(run);
            const QString folder = dir.filePath(QStringLiteral("data-") + tag);
            const QString shellDb = dir.filePath(QStringLiteral("shell-%1.db").arg(tag));
            QString error;
            if (!makeCollection(folder, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            // The two sides take turns, so that neither always meets a cold or a warm machine.
            const BenchProcessRun shellImport =
                runBenchProcess(sqlite, {shellDb, QStringLiteral(".import --csv %1 items").arg(c.file)});
            const BenchProcessRun cliImport = runBenchProcess(
                cli, {QStringLiteral("--data-dir"), folder, QStringLiteral("import"), Collection, c.file}, output);
            const bool imported = startsWith(output, "Imported " + QByteArray::number(c.items) + " items");
            const BenchProcessRun cliExport =
                runBenchProcess(cli,
                                {QStringLiteral("--data-dir"), folder, QStringLiteral("export"), Collection,
                                 dir.filePath(QStringLiteral("cli-out.csv"))},
                                output);
            const bool exported = startsWith(output, "Exported " + QByteArray::number(c.items) + " items");
            const BenchProcessRun shellExport = runBenchProcess(
                sqlite,
                {QStringLiteral("-csv"), QStringLiteral("-header"), shellDb, QStringLiteral("SELECT * FROM items")},
                dir.filePath(QStringLiteral("shell-out.csv")));
            if (!shellImport.ok || !cliImport.ok || !imported || !cliExport.ok || !exported || !shellExport.ok) {
                std::fprintf(stderr, "a run of %d items (--lists %s) failed\n", c.items, qPrintable(c.lists));
                return 1;
            }
            c.shellImport.add(shellImport);
            c.cliImport.add(cliImport);
            c.shellExport.add(shellExport);
            c.cliExport.add(cliExport);
            if (!keep) {
                QDir(folder).removeRecursively();
                QFile::remove(shellDb);
            }
        }
    }

    std::printf("median of %d runs; peak resident memory the highest of them\n", runs);
    for (int i = 0; i + 1 < cases.size(); i += 2) {
        const Case &small = cases.at(i);
        const Case &big = cases.at(i + 1);
        for (const Case *c : {&small, &big}) {
            std::printf("\n--lists %s, %d items, %.1f MB\n", qPrintable(c->lists), c->items,
                        QFileInfo(c->file).size() / 1e6);
            printRatio("import", c->cliImport, c->shellImport, c->lists == u"few" ? "1.50" : "2.00");
            printRatio("export", c->cliExport, c->shellExport, "0.75");
        }
        std::printf("\n--lists %s, peak memory of %d items against %d: import %.2f, export %.2f (each at most 1.50)\n",
                    qPrintable(small.lists), big.items, small.items, big.cliImport.peakMiB / small.cliImport.peakMiB,
                    big.cliExport.peakMiB / small.cliExport.peakMiB);
    }
    return 0;
}
