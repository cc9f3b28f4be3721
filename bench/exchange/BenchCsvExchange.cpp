// SPDX-License-Identifier: GPL-3.0-or-later
// Times curiodex's import and export of a comma-separated file of 100,000 items of 47 columns
// (the 46 fields and the notes, as the export writes them) beside the sqlite3 command-line shell
// doing the same: ".import --csv" of the file into a plain table, and "-csv" writing those rows.
// Each figure is the best of three runs; the shell and curiodex-cli are both timed as processes,
// start-up included, and curiodex's core is also timed inside this process.
//
//   bench_csv_exchange [item count] [--keep]   (--keep leaves the files in place and names the folder)

#include "BenchCsvFiles.h"
#include "common/BenchProcess.h"
#include "exchange/CsvFile.h"
#include "exchange/CsvImportRows.h"
#include "exchange/CsvReader.h"
#include "exchange/EntryCatalogue.h"
#include "exchange/ItemExporter.h"
#include "exchange/ItemImporter.h"
#include "store/FieldCatalogue.h"
#include "store/ScopedTransaction.h"
#include "store/TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace BenchCsvFiles;

namespace {

constexpr int Runs = 3;

// Runs the program and gives the seconds it took, or -1 with the reason printed.
double timeProcess(const QString &program, const QStringList &arguments, const QString &outputFile = QString())
{
    const BenchProcessRun run = runBenchProcess(program, arguments, outputFile);
    return run.ok ? run.seconds : -1;
}

double best(const std::function<double(int run)> &once)
{
    double fastest = -1;
    for (int run = 0; run < Runs; ++run) {
        const double seconds = once(run);
        if (seconds < 0)
            return -1;
        fastest = fastest < 0 ? seconds : std::min(fastest, seconds);
    }
    return fastest;
}

// Through the core as curiodex-cli and the wizard use it: the file read a record at a time,
// each row checked as it is written.
double importInProcess(const QString &folder, const QString &file)
{
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error))
        return -1;
    QElapsedTimer timer;
    timer.start();
    CsvReader reader;
    CsvFile input;
    if (!input.open(file, &reader, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    const EntryCatalogue catalogue = EntryCatalogue::load(dm, Collection, EntryCatalogue::Use::Import);
    QList<ImportColumn> columns;
    for (int position = 0; position <= EntryCatalogue::NotesPosition; ++position)
        columns.append({u' ' + catalogue.entry(position), position});
    CsvImportRows rows(reader, 1, 0);
    ItemImporter importer(dm, Collection);
    importer.setColumns(columns);
    const ImportResult result = importer.checkAndWrite(rows.source());
    if (!result.ok) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.error));
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

double exportInProcess(const QString &folder, const QString &file)
{
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error))
        return -1;
    QElapsedTimer timer;
    timer.start();
    const EntryCatalogue catalogue = EntryCatalogue::load(dm, Collection, EntryCatalogue::Use::Export);
    ItemExporter exporter(dm, Collection);
    exporter.setColumns(ItemExporter::allColumns(catalogue.entries()));
    const ExportResult result = exporter.writeFile(file);
    if (!result.ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.error));
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

void report(const char *what, double curiodex, double shell)
{
    std::printf("%-44s curiodex %7.3f s   sqlite3 %7.3f s   ratio %5.2f\n", what, curiodex, shell,
                shell > 0 ? curiodex / shell : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList arguments = app.arguments();
    const bool keep = arguments.removeAll(QStringLiteral("--keep")) > 0;
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    const QString cli = QStringLiteral(CURIODEX_CLI);
    const QString sqlite = findShell(cli);
    if (sqlite.isEmpty())
        return 1;

    QTemporaryDir dir;
    keepFolder(dir, keep);
    const QString file = dir.filePath(QStringLiteral("items.csv"));
    const QString error = makeFile(file, count);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d items of 47 columns, %.1f MB\n\n", count, QFileInfo(file).size() / 1e6);

    auto folder = [&](const char *what, int run) { return dir.filePath(QStringLiteral("%1-%2").arg(what).arg(run)); };
    QString failure;
    for (int run = 0; run < Runs; ++run) {
        for (const char *what : {"cli", "core"}) {
            if (!makeCollection(folder(what, run), &failure)) {
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                return 1;
            }
        }
    }

    const double shellImport = best([&](int run) {
        return timeProcess(sqlite, {dir.filePath(QStringLiteral("plain-%1.db").arg(run)),
                                    QStringLiteral(".import --csv %1 items").arg(file)});
    });
    const double shellExport = best([&](int) {
        return timeProcess(sqlite,
                           {QStringLiteral("-csv"), QStringLiteral("-header"),
                            dir.filePath(QStringLiteral("plain-0.db")), QStringLiteral("SELECT * FROM items")},
                           dir.filePath(QStringLiteral("shell-out.csv")));
    });
    const double cliImport = best([&](int run) {
        return timeProcess(
            cli, {QStringLiteral("--data-dir"), folder("cli", run), QStringLiteral("import"), Collection, file});
    });
    const double cliExport = best([&](int) {
        return timeProcess(cli, {QStringLiteral("--data-dir"), folder("cli", 0), QStringLiteral("export"), Collection,
                                 dir.filePath(QStringLiteral("cli-out.csv"))});
    });
    const double coreImport = best([&](int run) { return importInProcess(folder("core", run), file); });
    const double coreExport =
        best([&](int) { return exportInProcess(folder("core", 0), dir.filePath(QStringLiteral("core-out.csv"))); });

    report("import (curiodex-cli, .import)", cliImport, shellImport);
    report("export (curiodex-cli, -csv)", cliExport, shellExport);
    report("import (core in process)", coreImport, shellImport);
    report("export (core in process)", coreExport, shellExport);

    QFile in(file);
    QFile out(dir.filePath(QStringLiteral("cli-out.csv")));
    const bool same = in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly) && in.readAll() == out.readAll();
    std::printf("\nthe exported file %s the imported one byte for byte\n", same ? "equals" : "DIFFERS FROM");
    return 0;
}
