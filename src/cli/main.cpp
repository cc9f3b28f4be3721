// SPDX-License-Identifier: GPL-3.0-or-later
// curiodex-cli: the collections of Curiodex from the command line, for scripts, backups and
// large files. See CliArguments::usage() for the commands.

#include "Version.h"
#include "cli/CliRunner.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <memory>

int main(int argc, char *argv[])
{
    // Reports and charts lay out and draw text, which needs fonts: a GUI application without a screen.
    bool reports = false;
    bool stats = false;
    bool chart = false;
    for (int i = 1; i < argc; ++i) {
        reports = reports || qstrcmp(argv[i], "report") == 0;
        stats = stats || qstrcmp(argv[i], "stats") == 0;
        chart = chart || qstrcmp(argv[i], "--chart") == 0 || qstrncmp(argv[i], "--chart=", 8) == 0;
    }
    reports = reports || (stats && chart);
    std::unique_ptr<QCoreApplication> app;
    if (reports) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("curiodex-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CURIODEX_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    CliRunner runner;
    return runner.run(arguments);
}
