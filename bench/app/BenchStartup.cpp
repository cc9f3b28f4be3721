// SPDX-License-Identifier: GPL-3.0-or-later
// Times the program's start on a database of many items (the standard benchmark file, imported
// with curiodex-cli) until its main window is shown and its event loop runs, beside a minimal
// Qt Widgets program (a main window with a menu bar, built with the same flags) doing the same on
// the same display, in turns. Run it on a display with a window manager, for example:
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; bench_startup'
//
//   bench_startup [item count] [--runs N] [--generator make-items]
//
// A start takes a tenth of a second, and single starts vary by a fifth on a busy machine: the
// default of 21 runs of each keeps the medians steady. Each start begins on a quiet display: the
// previous program's end (its windows unmapped and freed by the X server and the window manager)
// is given time to pass, and the two programs take turns at going first, so that neither starts
// while the other's end is still being dealt with more often than the other does.

#include "common/BenchFigures.h"
#include "exchange/BenchCsvFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace BenchCsvFiles;

namespace {

constexpr int SettleMs = 150; // after a program has ended, before the next one starts

// Seconds from starting the program until it says "ready"; -1 when it does not.
double timeStart(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer watch;
    watch.start();
    process.start(program, {});
    double seconds = -1;
    QByteArray said;
    while (process.waitForReadyRead(30000)) {
        said += process.readAllStandardOutput();
        if (said.contains("ready\n")) {
            seconds = watch.nsecsElapsed() / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    QThread::msleep(SettleMs);
    if (seconds < 0)
        std::fprintf(stderr, "%s did not start: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const QString generator = takeOption(arguments, QStringLiteral("--generator"), QStringLiteral(MAKE_ITEMS));
    const int runs = std::max(3, takeOption(arguments, QStringLiteral("--runs"), QStringLiteral("21")).toInt());
    const int items = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Needs a display with a window manager (see the head of BenchStartup.cpp).\n");
        return 1;
    }
    const QString cli = QStringLiteral(CURIODEX_CLI);
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The first start keeps its pictures there, as a user's first start does.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("CURIODEX_TEST_HOOKS"), QStringLiteral("1"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString folder = dir.filePath(QStringLiteral("data/Vendrolith/Curiodex"));
    const QString file = dir.filePath(QStringLiteral("items.csv"));
    if (!makeImportedCollection(generator, cli, items, QString(), file, folder))
        return 1;
    QFile::remove(file);

    QList<double> program, minimal;
    timeStart(QStringLiteral(CURIODEX_PROGRAM), environment); // the first start warms the caches for both
    for (int run = 0; run < runs; ++run) {
        double ours = -1, reference = -1;
        if (run % 2 == 0) {
            ours = timeStart(QStringLiteral(CURIODEX_PROGRAM), environment);
            reference = timeStart(QStringLiteral(MINIMAL_WINDOW), environment);
        } else {
            reference = timeStart(QStringLiteral(MINIMAL_WINDOW), environment);
            ours = timeStart(QStringLiteral(CURIODEX_PROGRAM), environment);
        }
        if (ours < 0 || reference < 0)
            return 1;
        program.append(ours);
        minimal.append(reference);
    }
    const double ours = median(program), reference = median(minimal);
    std::printf("start-up to the main window on %d items, median of %d runs\n", items, runs);
    std::printf("  curiodex %7.3f s | minimal main window %7.3f s | ratio %5.2f (at most 1.3)\n", ours, reference,
                ours / reference);
    return 0;
}
