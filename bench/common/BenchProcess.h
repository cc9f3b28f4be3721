// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

// One run of a program as a whole process, start-up included: the wall-clock seconds until it
// ended and the peak of its resident memory, as the kernel counted it.
struct BenchProcessRun
{
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

// Runs the program through bench_run_child (BENCH_RUN_CHILD, its path), with its standard output
// going to outputFile (or nowhere) and its standard error to this process's; prints why when it
// fails.
inline BenchProcessRun runBenchProcess(const QString &program, const QStringList &arguments,
                                       const QString &outputFile = QString())
{
    BenchProcessRun run;
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report"));
    QStringList launch{report, outputFile.isEmpty() ? QStringLiteral("/dev/null") : outputFile, program};
    launch += arguments;
    std::vector<QByteArray> texts{QByteArrayLiteral(BENCH_RUN_CHILD)};
    for (const QString &part : launch)
        texts.push_back(QFile::encodeName(part));
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s could not be run\n", qPrintable(program));
        return run;
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s left no report\n", qPrintable(program));
        return run;
    }
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() != 3)
        return run;
    run.seconds = fields.at(0).toDouble();
    run.peakMiB = fields.at(1).toDouble() / 1024;
    run.ok = fields.at(2) == "0";
    if (!run.ok)
        std::fprintf(stderr, "%s %s failed\n", qPrintable(program), qPrintable(arguments.join(u' ')));
    return run;
}
