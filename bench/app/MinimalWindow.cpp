// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of the start-up benchmark: a main window with a menu bar and nothing else, built
// with the program's flags. It says "ready" on standard output once its event loop runs with the
// window shown, as the program does for its tests.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.showMaximized();
    QTimer::singleShot(0, &window, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
