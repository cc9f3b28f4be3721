// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CheckStartupPassword.h"
#include "app/CuriodexApplication.h"
#include "app/DataModuleOpening.h"
#include "app/ForeignObjectsWarning.h"
#include "app/RunStartup.h"
#include "app/SingleInstance.h"
#include "app/TMainMenuForm.h"
#include "app/TSplashForm.h"
#include "store/TDataModule1.h"
#include "widgets/MessageBox.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Set only by the tests that start the program: it then reports its progress on standard
// output, and the running copy can be asked to end through the single-instance socket.
bool TestHooks()
{
    return qEnvironmentVariableIsSet("CURIODEX_TEST_HOOKS");
}

void Report(const char *line)
{
    if (!TestHooks())
        return;
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    CuriodexApplication app(argc, argv);

    // A second start hands over to the running copy before it makes a window or opens the database.
    SingleInstance instance(QStringLiteral("CuriodexVaultry"));
    if (!instance.start()) {
        Report("handed over");
        return 0;
    }
    if (TestHooks())
        QObject::connect(&instance, &SingleInstance::quitRequested, &app, &QCoreApplication::quit);
    // Start-up preparation that the first window would otherwise do itself, done on threads of
    // their own while start-up goes on (both may be done from any thread; each thread is joined
    // when start-up is over): reading the system's font list (every font configuration file), and
    // connecting to the session bus, which the accessibility support of the first window shown
    // asks for (where no bus runs, that means looking for a bus launcher along the path).
    const std::jthread fonts([] { QFontDatabase::families(); });
    const std::jthread sessionBus([] { QDBusConnection::sessionBus(); });

    // A failure before the event loop runs is shown, and the program ends with a non-zero code.
    return RunStartup([&] {
        auto splash = std::make_unique<TSplashForm>();
        splash->showNow();
        auto dataModule = std::make_unique<TDataModule1>(TDataModule1::defaultDataDirectory());
        // The database opens on a thread of its own while the main window is made.
        DataModuleOpening opening(*dataModule);
        auto window = std::make_unique<TMainMenuForm>();
        const DataModuleOpening::Result opened = opening.finish();
        // Windows go before the data module whose tables they may still hold (also when a failure
        // ends the start-up: they are declared after it).
        auto finish = [&](int result) {
            window.reset();
            dataModule.reset();
            splash.reset();
            return result;
        };

        if (!opened.opened) {
            splash.reset();
            ShowMessage(MessageKind::Error, opened.error);
            return finish(1);
        }
        for (const QString &failure : opened.failures)
            ShowMessage(MessageKind::Error, failure);
        WarnOfForeignObjects(*dataModule);

        if (!CheckStartupPassword())
            return finish(1);
        splash.reset();

        QObject::connect(&instance, &SingleInstance::activationRequested, window.get(),
                         &TMainMenuForm::showForAnotherStart);
        if (TestHooks()) {
            QObject::connect(window.get(), &TMainMenuForm::shownForAnotherStart, window.get(), [&window] {
                Report(window->isVisible() && window->isMaximized() ? "shown maximized" : "shown");
            });
            QTimer::singleShot(0, window.get(), [] { Report("ready"); });
        }
        window->showMaximized();
        return finish(app.exec());
    });
}
