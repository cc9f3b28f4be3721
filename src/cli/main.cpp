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
    // Reports lay out and draw text, which needs fonts: a GUI application without a screen.
    bool reports = false;
    for (int i = 1; i < argc && !reports; ++i)
        reports = qstrcmp(argv[i], "report") == 0;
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
