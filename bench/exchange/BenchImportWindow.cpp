// SPDX-License-Identifier: GPL-3.0-or-later
// The import window on the standard benchmark files (make-items, --lists unique and few): a file
// of 1,000 items and a large one, each chosen, assigned from its heading and imported with Finish
// in a process of its own (the window on the offscreen platform, its messages answered), whose
// time and peak resident memory are measured. Prints the peak of the large import against the
// small one's (at most 1.5), and the memory the window holds once the file is chosen. Each figure
// is the median (time) or the highest (memory) of the runs.
//
//   bench_import_window [large item count] [--runs N] [--generator PATH]

#include "BenchCsvFiles.h"
#include "common/BenchFigures.h"
#include "common/BenchProcess.h"
#include "exchange/TImporterForm.h"
#include "store/TDataModule1.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

using namespace BenchCsvFiles;

namespace {

// The measured process: chooses the file, assigns from its heading, imports, and prints the
// memory it held before and after the file was chosen. Exit status 0 when every item arrived.
int importThroughWindow(const QString &folder, const QString &file, int items)
{
    QString error;
    if (!makeCollection(folder, &error))
        return 1;
    TDataModule1 dm(folder);
    if (!dm.open(&error))
        return 1;
    MessageSeam::answerWith({});
    TImporterForm form(nullptr, Collection);
    form.show();
    const qint64 before = residentKb();
    FileDialogSeam::setNextFileName(file);
    form.SpeedButton1->click();
    const qint64 chosen = residentKb();
    form.Button2->click();
    form.Button7->click();
    form.Button2->click();
    const qint64 verified = residentKb("VmHWM:");
    form.Button3->click();
    const bool complete = !MessageSeam::asked().isEmpty() && MessageSeam::asked().back().text == u"Import Complete!";
    std::printf("%lld %lld %lld\n", qlonglong(before), qlonglong(chosen), qlonglong(verified));
    QSqlQuery count(dm.database());
    return complete && count.exec(QStringLiteral("SELECT count(*) FROM Collection")) && count.next() &&
                   count.value(0).toInt() == items
               ? 0
               : 1;
}

struct Figures
{
    QList<double> seconds;
    double peakMiB = 0;
    double chosenMiB = 0;   // grown by choosing the file
    double verifiedMiB = 0; // the peak before Finish

    double median() const { return ::median(seconds); }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return importThroughWindow(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    QString generator = QStringLiteral(MAKE_ITEMS);
    int runs = 3;
    for (qsizetype at; (at = arguments.indexOf(QStringLiteral("--generator"))) > 0 && at + 1 < arguments.size();) {
        generator = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    for (qsizetype at; (at = arguments.indexOf(QStringLiteral("--runs"))) > 0 && at + 1 < arguments.size();) {
        runs = std::max(3, arguments.at(at + 1).toInt());
        arguments.remove(at, 2);
    }
    const int large = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    QTemporaryDir dir;
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("import window, median of %d runs, peak the highest\n", runs);
    for (const QString &lists : {QStringLiteral("unique"), QStringLiteral("few")}) {
        QList<Figures> figures(2);
        const QList<int> counts{1000, large};
        for (int i = 0; i < counts.size(); ++i) {
            const QString file = dir.filePath(QStringLiteral("items-%1-%2.csv").arg(lists).arg(counts[i]));
            if (!generate(generator, counts[i], file, lists))
                return 1;
            for (int run = 0; run < runs; ++run) {
                const QString folder = dir.filePath(QStringLiteral("data-%1-%2-%3").arg(lists).arg(counts[i]).arg(run));
                const QString said = dir.filePath(QStringLiteral("said.txt"));
                const BenchProcessRun measured =
                    runBenchProcess(self, {QStringLiteral("--child"), folder, file, QString::number(counts[i])}, said);
                QFile output(said);
                if (!measured.ok || !output.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "the import of %d items through the window failed\n", counts[i]);
                    return 1;
                }
                const QList<QByteArray> kb = output.readAll().trimmed().split(' ');
                figures[i].seconds.append(measured.seconds);
                figures[i].peakMiB = std::max(figures[i].peakMiB, measured.peakMiB);
                figures[i].chosenMiB =
                    std::max(figures[i].chosenMiB, (kb.value(1).toDouble() - kb.value(0).toDouble()) / 1024);
                figures[i].verifiedMiB = std::max(figures[i].verifiedMiB, kb.value(2).toDouble() / 1024);
            }
            std::printf("--lists %-6s %6d items, %5.1f MB: %7.3f s, peak %6.1f MiB (%.1f MiB before Finish), "
                        "choosing the file +%.1f MiB\n",
                        qPrintable(lists), counts[i], QFileInfo(file).size() / 1e6, figures[i].median(),
                        figures[i].peakMiB, figures[i].verifiedMiB, figures[i].chosenMiB);
        }
        std::printf("--lists %-6s peak of %d items against %d: %.2f (at most 1.50)\n\n", qPrintable(lists), large, 1000,
                    figures[1].peakMiB / figures[0].peakMiB);
    }
    return 0;
}
