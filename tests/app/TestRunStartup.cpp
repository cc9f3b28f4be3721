// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunStartup.h"
#include "store/StoreError.h"
#include "widgets/MessageBox.h"

#include <QPointer>
#include <QTest>
#include <QWidget>
#include <stdexcept>

// Tests of the start-up wrapper: the exit code it returns and the error message it shows when the
// run throws.
class TestRunStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The message seam is reset so one test's answers and records cannot reach the next.
    void cleanup() { MessageSeam::reset(); }
    void exitCodeOfTheRun_data();
    void exitCodeOfTheRun();
    void failureIsShownAfterTheWindowsAreGone();
};

void TestRunStartup::exitCodeOfTheRun_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 store error, 2 other exception
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends normally") << 0 << 0 << 0 << QString();
    QTest::newRow("ends with its own code") << 0 << 3 << 3 << QString();
    // A StoreError gives exit code 1 and shows its own text as an error.
    QTest::newRow("store error") << 1 << 0 << 1 << "The database is locked.";
    // Any other standard exception also gives exit code 1 and shows its what() text.
    QTest::newRow("other exception") << 2 << 0 << 1 << "Cannot allocate memory";
}

void TestRunStartup::exitCodeOfTheRun()
{
    QFETCH(int, failure);
    QFETCH(int, returned);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    MessageSeam::answerWith({});
    // The lambda stands in for the program's run; when nothing is thrown, its return value becomes
    // the exit code.
    const int result = RunStartup([&]() -> int {
        if (failure == 1)
            throw StoreError(QStringLiteral("The database is locked."));
        if (failure == 2)
            throw std::runtime_error("Cannot allocate memory");
        return returned;
    });
    QCOMPARE(result, exitCode);
    // A normal end shows no message.
    if (shown.isEmpty()) {
        QVERIFY(MessageSeam::asked().isEmpty());
        return;
    }
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().at(0).kind, MessageKind::Error);
    QCOMPARE(MessageSeam::asked().at(0).text, shown);
}

void TestRunStartup::failureIsShownAfterTheWindowsAreGone()
{
    // The splash and the main window made by the start-up are freed before the message shows,
    // so the message is not hidden behind a window that will never answer.
    QPointer<QWidget> splash;
    bool splashGoneWhenShown = false;
    // The responder runs when the error message is asked and records whether the window was
    // already freed at that moment.
    MessageSeam::setResponder([&](const MessageSeam::Asked &) {
        splashGoneWhenShown = splash.isNull();
        return QMessageBox::Ok;
    });
    const int result = RunStartup([&]() -> int {
        // The window is owned by the lambda's unique_ptr, so unwinding from the throw destroys it
        // and clears the guarded pointer.
        auto window = std::make_unique<QWidget>();
        splash = window.get();
        window->show();
        throw StoreError(QStringLiteral("file is not a database"));
    });
    // A StoreError still gives exit code 1.
    QCOMPARE(result, 1);
    QVERIFY(splashGoneWhenShown);
}

QTEST_MAIN(TestRunStartup)
#include "TestRunStartup.moc"
