// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The source folders form layers: a file may include headers of its own folder and of the folders
// below it, never of a folder above it or beside it. That keeps the folders free of include circles.
// The reports' own folders are layered the same way among themselves.
class TestDependencyDirection : public QObject
{
    Q_OBJECT

    // store < common < widgets < collections < items, exchange, reports < statistics < app, cli
    static int layer(const QString &folder)
    {
        static const QHash<QString, int> layers{
            {"store", 0},   {"common", 1},     {"widgets", 2}, {"collections", 3}, {"items", 4},
            {"exchange", 4}, {"reports", 4},   {"statistics", 5}, {"app", 6},      {"cli", 6},
        };
        return layers.value(folder, -1);
    }

    // Inside reports: expression, layout < engine < printed, custom, html < preview < designer < explorer
    static int reportsLayer(const QString &folder)
    {
        static const QHash<QString, int> layers{
            {"expression", 0}, {"layout", 0},  {"engine", 1},   {"printed", 2}, {"custom", 2},
            {"html", 2},       {"preview", 3}, {"designer", 4}, {"explorer", 5},
        };
        return layers.value(folder, -1);
    }

    // Statistics stands on the reports, which it prints through; the items' windows it opens
    // through the main window, and the exchange it does not need.
    static bool reachesAround(const QString &folder, const QString &target)
    {
        return folder == QLatin1String("statistics") &&
               (target == QLatin1String("items") || target == QLatin1String("exchange"));
    }

    // Faults of one file's includes; `path` is relative to src/.
    static QStringList faultsOf(const QString &relative, const QString &text)
    {
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/(?:([a-z]+)/)?"),
                                                QRegularExpression::MultilineOption);
        const QString folder = relative.section('/', 0, 0);
        const QString subfolder = relative.count('/') >= 2 ? relative.section('/', 1, 1) : QString();
        QStringList faults;
        const int own = layer(folder);
        if (own < 0)
            return {relative + ": folder has no layer"};
        if (folder == QLatin1String("reports") && reportsLayer(subfolder) < 0)
            return {relative + ": reports folder has no layer"};
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString target = match.captured(1);
            if (target == folder) {
                if (folder != QLatin1String("reports"))
                    continue;
                const QString targetSub = match.captured(2);
                const int other = reportsLayer(targetSub);
                if (targetSub != subfolder && (other < 0 || other >= reportsLayer(subfolder)))
                    faults << relative + " includes reports/" + targetSub + "/";
                continue;
            }
            const int other = layer(target);
            if (other < 0 || other >= own || reachesAround(folder, target))
                faults << relative + " includes " + target + "/";
        }
        return faults;
    }

private Q_SLOTS:
    void everyIncludePointsDown()
    {
        const QString root = QStringLiteral(CURIODEX_SOURCE_DIR "/src");
        QStringList faults;
        int files = 0;
        QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (!relative.contains('/'))
                continue; // main.cpp and the precompiled headers sit on top of everything
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            faults << faultsOf(relative, QString::fromUtf8(file.readAll()));
        }
        QVERIFY(files > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The check itself: what it must refuse and what it must let through.
    void judgesIncludes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("down") << "items/A.cpp" << "store/Money.h" << true;
        QTest::newRow("own folder") << "items/A.cpp" << "items/B.h" << true;
        QTest::newRow("peer") << "reports/custom/A.cpp" << "items/B.h" << false;
        QTest::newRow("up") << "common/A.cpp" << "widgets/B.h" << false;
        QTest::newRow("reports down") << "reports/engine/A.cpp" << "reports/layout/B.h" << true;
        QTest::newRow("reports up") << "reports/engine/A.cpp" << "reports/preview/B.h" << false;
        QTest::newRow("reports peers") << "reports/html/A.cpp" << "reports/custom/B.h" << false;
        QTest::newRow("reports same") << "reports/html/A.cpp" << "reports/html/B.h" << true;
        QTest::newRow("reports unknown") << "reports/misc/A.cpp" << "store/B.h" << false;
        QTest::newRow("statistics over reports") << "statistics/A.cpp" << "reports/engine/B.h" << true;
        QTest::newRow("reports to statistics") << "reports/engine/A.cpp" << "statistics/B.h" << false;
        QTest::newRow("statistics to items") << "statistics/A.cpp" << "items/B.h" << false;
        QTest::newRow("statistics to exchange") << "statistics/A.cpp" << "exchange/B.h" << false;
    }

    void judgesIncludes()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, allowed);
        const QStringList faults = faultsOf(file, "#include \"" + include + "\"\n");
        QCOMPARE(faults.isEmpty(), allowed);
    }
};

QTEST_GUILESS_MAIN(TestDependencyDirection)
#include "TestDependencyDirection.moc"
