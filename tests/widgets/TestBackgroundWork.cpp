// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BackgroundWork.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <future>

// Long work runs off the window's thread while the window's events go on being handled.
class TestBackgroundWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOffTheWindowThread_data()
    {
        QTest::addColumn<bool>("result");
        QTest::newRow("succeeds") << true;
        QTest::newRow("fails") << false;
    }
    void runsOffTheWindowThread()
    {
        QFETCH(bool, result);
        QThread *worker = nullptr;
        QWidget window;
        QCOMPARE(RunInBackground(&window, QStringLiteral("Working..."),
                                 [&](const WorkProgress &) {
                                     worker = QThread::currentThread();
                                     return result;
                                 }),
                 result);
        QVERIFY(worker != nullptr);
        QVERIFY(worker != qApp->thread());
    }

    // The work waits for something only the window's thread does: it ends only because that
    // thread went on handling its events meanwhile.
    void windowStaysResponsive()
    {
        QWidget window;
        std::promise<void> handled;
        std::future<void> seen = handled.get_future();
        QTimer::singleShot(0, &window, [&handled] { handled.set_value(); });
        const bool done = RunInBackground(&window, QStringLiteral("Working..."), [&](const WorkProgress &progress) {
            progress(1, 4);
            progress(4, 4);
            return seen.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
        });
        QVERIFY(done);
    }
};

QTEST_MAIN(TestBackgroundWork)
#include "TestBackgroundWork.moc"
