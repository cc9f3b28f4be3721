// SPDX-License-Identifier: GPL-3.0-or-later
// Creates a database of 100,000 items, then times what the backups cost the user: the copy written
// when the program closes (with rotation), the decision made on every close, and describing one
// backup for the restore window's list (quick check and counts).
//
//   bench_backups [item count]

#include "common/AutomaticBackup.h"
#include "common/BackupCatalogue.h"
#include "common/BenchDatabase.h"
#include "common/BenchItems.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchDatabase db;
    if (!db.open())
        return 1;
    TDataModule1 &dm = db.dm();
    QString error;
    createBenchItems(dm, count, QStringLiteral("Bench"), {false, true});
    std::printf("database of %d items: %lld bytes\n", count, QFileInfo(dm.databasePath()).size());

    SysConfigRecord options;
    options.BackupKeep = 3;
    QElapsedTimer timer;
    QString path;
    for (int i = 0; i < 4; ++i) {
        const QDateTime when = QDateTime::currentDateTime().addDays(i);
        AutomaticBackup backup(dm, options);
        timer.restart();
        if (!backup.run(&error, &path, when)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("backup on close %d: %lld ms\n", i + 1, timer.elapsed());
        dm.CollectionsTable->open(); // a change for the next close
        dm.CollectionsTable->insertRecord({QVariant(), QStringLiteral("x"), QStringLiteral("Bench")});
        dm.CollectionsTable->close();
    }
    timer.restart();
    for (int i = 0; i < 100; ++i)
        AutomaticBackup(dm, options).decide(QDateTime::currentDateTime().addDays(3));
    std::printf("decision on close: %.2f ms\n", timer.nsecsElapsed() / 1e6 / 100);

    timer.restart();
    const BackupFileInfo info = BackupCatalogue::describe(path);
    std::printf("describe one backup for the restore list: %lld ms (%lld collections, %lld items)\n",
                timer.elapsed(), info.collections, info.items);
    timer.restart();
    const QList<BackupFileInfo> listed = BackupCatalogue::list(AutomaticBackup::folderFor(dm, options));
    std::printf("list the %lld kept backups: %lld ms\n", qint64(listed.size()), timer.elapsed());
    return 0;
}
