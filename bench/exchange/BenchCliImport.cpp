// Times `curiodex-cli import` of a comma-separated file of 47 columns (the 46 fields and the
// notes) against the sqlite3 shell's `.import --csv` of the same file into a plain table, both as
// whole processes (start-up included), for a file of 1,000 and one of 100,000 items, and reads
// the peak resident memory of each. Every run starts from a fresh data folder holding an empty
// collection, and a fresh database for the shell; each time is the best of three runs, each peak
// the highest of them.
//
//   bench_cli_import [large item count] [--keep] [--cli PATH]
//   (--keep leaves the files in place and names the folder; --cli times another build of curiodex-cli)

#include "BenchCsvFiles.h"
#include "common/BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace BenchCsvFiles;

namespace {

constexpr int Runs = 3;

struct Figures
{
    double seconds = -1; // the best run
    double peakMiB = 0;  // the highest peak

    void add(const BenchProcessRun &run)
    {
        seconds = seconds < 0 ? run.seconds : std::min(seconds, run.seconds);
        peakMiB = std::max(peakMiB, run.peakMiB);
    }
};

struct Size
{
    int items = 0;
    QString file;
    Figures shell;
    Figures cli;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList arguments = app.arguments();
    const bool keep = arguments.removeAll(QStringLiteral("--keep")) > 0;
    QString cli = QStringLiteral(CURIODEX_CLI);
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--cli")); at > 0 && at + 1 < arguments.size()) {
        cli = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const int large = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    const QString sqlite = findShell(cli);
    if (sqlite.isEmpty())
        return 1;

    QTemporaryDir dir;
    keepFolder(dir, keep);
    QList<Size> sizes{{1000, {}, {}, {}}, {large, {}, {}, {}}};
    for (Size &size : sizes) {
        size.file = dir.filePath(QStringLiteral("items-%1.csv").arg(size.items));
        const QString error = makeFile(size.file, size.items);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    const QString output = dir.filePath(QStringLiteral("out.txt"));
    for (int run = 0; run < Runs; ++run) {
        for (Size &size : sizes) {
            const QString tag = QStringLiteral("%1-%2").arg(size.items).arg(run);
            const QString folder = dir.filePath(QStringLiteral("data-") + tag);
            QString error;
            if (!makeCollection(folder, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            const BenchProcessRun shell =
                runBenchProcess(sqlite, {dir.filePath(QStringLiteral("plain-%1.db").arg(tag)),
                                         QStringLiteral(".import --csv %1 plain").arg(size.file)});
            const BenchProcessRun imported = runBenchProcess(
                cli, {QStringLiteral("--data-dir"), folder, QStringLiteral("import"), Collection, size.file}, output);
            QFile said(output);
            const QByteArray expected = "Imported " + QByteArray::number(size.items) + " items";
            if (!shell.ok || !imported.ok || !said.open(QIODevice::ReadOnly) || !said.readAll().startsWith(expected)) {
                std::fprintf(stderr, "a run of %d items failed\n", size.items);
                return 1;
            }
            size.shell.add(shell);
            size.cli.add(imported);
            // The next run starts from a fresh folder; this one is not needed any more.
            if (!keep)
                QDir(folder).removeRecursively();
        }
    }

    std::printf("%-8s %9s | %12s %9s | %15s %9s | %7s\n", "items", "file MB", "sqlite3 s", "peak MiB", "curiodex-cli s",
                "peak MiB", "ratio");
    for (const Size &size : sizes)
        std::printf("%-8d %9.1f | %12.3f %9.1f | %15.3f %9.1f | %7.2f\n", size.items, QFileInfo(size.file).size() / 1e6,
                    size.shell.seconds, size.shell.peakMiB, size.cli.seconds, size.cli.peakMiB,
                    size.cli.seconds / size.shell.seconds);
    const Size &small = sizes.front();
    const Size &big = sizes.back();
    std::printf("\npeak memory, %d items against %d: sqlite3 %.2f, curiodex-cli %.2f\n", big.items, small.items,
                big.shell.peakMiB / small.shell.peakMiB, big.cli.peakMiB / small.cli.peakMiB);
    return 0;
}
