// SPDX-License-Identifier: GPL-3.0-or-later
// Times the browse window on the standard benchmark file (make-items, 47 columns), imported with
// curiodex-cli, once with list values new for every item and once with a few: opening it until
// the first screen of rows is painted, beside the sqlite3 shell reading every row of the
// collection sorted by name from the same file; re-sorting by a text column no index covers,
// beside the shell's ORDER BY of that column; and the program's memory before and after opening.
// Each time is the median of the runs; the two sides take turns. Each opening runs in a process
// of its own, so that its memory is not taken from what an earlier run freed.
//
//   bench_browse [item count] [--runs N] [--generator make-items] [--cli curiodex-cli] [--keep]
//                [--shot FOLDER]   (pictures of the window: browse-unique.png, browse-few.png)

#include "common/BenchFigures.h"
#include "common/BenchProcess.h"
#include "exchange/BenchCsvFiles.h"
#include "items/BrowseModel.h"
#include "items/TBrowseForm.h"
#include "store/FieldCatalogue.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace BenchCsvFiles;

namespace {

struct Figures
{
    QList<double> open, shellRead, sort, shellSort;
    double memoryMiB = 0;   // the most that opening added
    double measuredMiB = 0; // and once every row was measured for the column widths
    double sortedMiB = 0;   // and after the re-sort
};

// Opens the browse window on the imported collection and paints its first screen; then sorts by
// the unindexed text column. Prints the seconds of both and the MiB that opening added, before and
// after every row was measured and after the re-sort: "open sort memory measured sorted".
bool browseOnce(const QString &folder, const QString &shot)
{
    TDataModule1 dm(folder);
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    dm.DataModule1Create();
    dm.LoadFieldLayout(Collection);
    {
        // The program's windows have been shown before: fonts and styles are ready.
        TBrowseForm warm(nullptr, QString(), QStringLiteral("No such collection"));
        warm.show();
        warm.StringGrid1->viewport()->repaint();
        warm.reject();
    }
    const qint64 before = residentKb();
    QElapsedTimer watch;
    watch.start();
    TBrowseForm form(nullptr, QString(), Collection);
    form.show();
    form.StringGrid1->viewport()->repaint();
    const double open = watch.nsecsElapsed() / 1e9;
    const double memory = (residentKb() - before) / 1024.0;
    while (!form.columnsMeasured())
        form.measureColumns();
    const double measured = (residentKb() - before) / 1024.0;
    if (!shot.isEmpty()) {
        // Halfway down, as after dragging the scroll bar's thumb.
        form.StringGrid1->verticalScrollBar()->setValue(form.StringGrid1->verticalScrollBar()->maximum() / 2);
        form.grab().save(shot);
    }

    const int textColumn = form.columnOrder().column(FieldCatalogue::numberOfColumn(QStringLiteral("Text1")));
    form.RadioButton1->setChecked(true);
    watch.restart();
    form.sortByColumn(textColumn);
    form.StringGrid1->viewport()->repaint();
    const double sort = watch.nsecsElapsed() / 1e9;
    const double sorted = (residentKb() - before) / 1024.0;
    form.reject();
    std::printf("%f %f %f %f %f\n", open, sort, memory, measured, sorted);
    return true;
}

// One opening in a process of its own; false when it failed.
bool browseInChild(const QString &folder, Figures *figures, const QString &shot)
{
    QTemporaryDir dir;
    const QString said = dir.filePath(QStringLiteral("said.txt"));
    const BenchProcessRun run = runBenchProcess(QCoreApplication::applicationFilePath(),
                                                {QStringLiteral("--child"), folder, shot}, said);
    QFile output(said);
    if (!run.ok || !output.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> values = output.readAll().trimmed().split(' ');
    if (values.size() != 5)
        return false;
    figures->open.append(values.at(0).toDouble());
    figures->sort.append(values.at(1).toDouble());
    figures->memoryMiB = std::max(figures->memoryMiB, values.at(2).toDouble());
    figures->measuredMiB = std::max(figures->measuredMiB, values.at(3).toDouble());
    figures->sortedMiB = std::max(figures->sortedMiB, values.at(4).toDouble());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return browseOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool keep = arguments.removeAll(QStringLiteral("--keep")) > 0;
    const QString shots = takeOption(arguments, QStringLiteral("--shot"), QString());
    const QString cli = takeOption(arguments, QStringLiteral("--cli"), QStringLiteral(CURIODEX_CLI));
    const QString generator = takeOption(arguments, QStringLiteral("--generator"), QStringLiteral(MAKE_ITEMS));
    const int runs = std::max(3, takeOption(arguments, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const int items = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    const QString sqlite = findShell(cli);
    if (sqlite.isEmpty())
        return 1;
    QTemporaryDir dir;
    keepFolder(dir, keep);

    std::printf("browse window on %d items; median of %d runs\n", items, runs);
    for (const QString &lists : {QStringLiteral("unique"), QStringLiteral("few")}) {
        const QString file = dir.filePath(QStringLiteral("items-%1.csv").arg(lists));
        const QString folder = dir.filePath(QStringLiteral("data-%1").arg(lists));
        if (!makeImportedCollection(generator, cli, items, lists, file, folder))
            return 1;
        const QString database = QDir(folder).filePath(QStringLiteral("Curiodex.db"));
        const QString where = QStringLiteral("FROM Collection WHERE Collection = '%1'").arg(Collection);
        Figures figures;
        for (int run = 0; run < runs; ++run) {
            const BenchProcessRun read = runBenchProcess(
                sqlite, {database, QStringLiteral("SELECT * %1 ORDER BY Name COLLATE NOCASE").arg(where)});
            const QString shot =
                run == 0 && !shots.isEmpty() ? QDir(shots).filePath(QStringLiteral("browse-%1.png").arg(lists)) : QString();
            if (!browseInChild(folder, &figures, shot)) {
                std::fprintf(stderr, "the browse window could not be opened on %s\n", qPrintable(folder));
                return 1;
            }
            const BenchProcessRun sort = runBenchProcess(
                sqlite, {database, QStringLiteral("SELECT ID %1 ORDER BY Text1 COLLATE NOCASE").arg(where)});
            if (!read.ok || !sort.ok)
                return 1;
            figures.shellRead.append(read.seconds);
            figures.shellSort.append(sort.seconds);
        }
        const double open = median(figures.open), shellRead = median(figures.shellRead);
        const double sort = median(figures.sort), shellSort = median(figures.shellSort);
        std::printf("--lists %s\n", qPrintable(lists));
        std::printf("  open to first rows painted %7.3f s | sqlite3 reading all rows by name %7.3f s | ratio %5.2f "
                    "(at most 0.5)\n",
                    open, shellRead, open / shellRead);
        std::printf("  re-sort by Text1           %7.3f s | sqlite3 ORDER BY Text1 COLLATE NOCASE %7.3f s | ratio %5.2f "
                    "(at most 2)\n",
                    sort, shellSort, sort / shellSort);
        std::printf("  memory added by opening    %7.1f MiB (at most 20); once all rows are measured %.1f MiB; "
                    "after the re-sort %.1f MiB\n",
                    figures.memoryMiB, figures.measuredMiB, figures.sortedMiB);
    }
    return 0;
}
