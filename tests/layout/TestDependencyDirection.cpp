#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The source folders form layers: a file may include headers of its own folder and of the folders
// below it, never of a folder above it or beside it. That keeps the folders free of include circles.
class TestDependencyDirection : public QObject
{
    Q_OBJECT

    static int layer(const QString &folder)
    {
        static const QHash<QString, int> layers{
            {"store", 0},    {"common", 1},  {"widgets", 2}, {"collections", 3}, {"items", 4},
            {"exchange", 4}, {"reports", 5}, {"app", 6},     {"cli", 6},
        };
        return layers.value(folder, -1);
    }

private Q_SLOTS:
    void everyIncludePointsDown()
    {
        const QString root = QStringLiteral(CURIODEX_SOURCE_DIR "/src");
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"),
                                         QRegularExpression::MultilineOption);
        QStringList faults;
        int files = 0;
        QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            const QString folder = relative.section('/', 0, 0);
            if (!relative.contains('/'))
                continue; // main.cpp sits on top of everything
            const int own = layer(folder);
            if (own < 0) {
                faults << relative + ": folder has no layer";
                continue;
            }
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext()) {
                const QString target = matches.next().captured(1);
                if (target == folder)
                    continue;
                const int other = layer(target);
                if (other < 0 || other >= own)
                    faults << relative + " includes " + target + "/";
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestDependencyDirection)
#include "TestDependencyDirection.moc"
