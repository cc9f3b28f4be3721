// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreError.h"
#include "widgets/BusyCursor.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {
// A window whose handlers fail as a store might.
class Window : public QWidget
{
public:
    // Guarded wraps each handler, so an exception thrown inside it is turned into an error message
    // instead of leaving the connection.
    Window()
    {
        button = new QPushButton(QStringLiteral("Save"), this);
        connect(button, &QPushButton::clicked, this, Guarded(this, &Window::SaveClick));
        connect(this, &QObject::objectNameChanged, this, Guarded(this, &Window::renamed));
    }
    void SaveClick()
    {
        ++clicks;
        // The busy cursor is set while the handler runs. The test checks afterwards that it is
        // gone, so it must be undone even when the handler throws.
        BusyCursor wait;
        // Failure 1 throws a StoreError, 2 a standard exception, and 3 an int that is not an
        // exception class at all.
        if (failure == 1)
            throw StoreError(QStringLiteral("Cannot save the row: refused"));
        if (failure == 2)
            throw std::runtime_error("Out of memory");
        if (failure == 3)
            throw 42;
    }
    void renamed(const QString &name)
    {
        lastName = name;
        // The name is stored before the throw, so the test can see that the argument arrived even
        // though the handler failed.
        throw StoreError(QStringLiteral("renamed to ") + name);
    }

    QPushButton *button;
    // Chooses which throw SaveClick makes; 0 throws nothing.
    int failure = 0;
    int clicks = 0;
    QString lastName;
};
} // namespace

class TestHandlerGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MessageSeam::reset(); }
    void clickFailureIsShown_data();
    void clickFailureIsShown();
    void argumentsReachTheHandler();
};

void TestHandlerGuard::clickFailureIsShown_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("store error") << 1 << "Cannot save the row: refused";
    QTest::newRow("standard exception") << 2 << "Out of memory";
    // A thrown value with no message of its own gets this fixed text.
    QTest::newRow("anything else") << 3 << "An unexpected error occurred.";
}

void TestHandlerGuard::clickFailureIsShown()
{
    QFETCH(int, failure);
    QFETCH(QString, shown);
    // Sets the seam's answer before any message is raised. asked() then lists each message the
    // guard raised.
    MessageSeam::answerWith({});
    Window window;
    window.failure = failure;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(window.clicks, 1);
    // No override cursor is left, even after a throw.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    if (shown.isEmpty()) {
        QVERIFY(MessageSeam::asked().isEmpty());
    } else {
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().at(0).kind, MessageKind::Error);
        QCOMPARE(MessageSeam::asked().at(0).text, shown);
    }
    // The window goes on: the next click runs again.
    window.failure = 0;
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(window.clicks, 2);
}

void TestHandlerGuard::argumentsReachTheHandler()
{
    MessageSeam::answerWith({});
    Window window;
    // setObjectName emits objectNameChanged on this thread, so the guarded handler has already run
    // by the next line.
    window.setObjectName(QStringLiteral("Dolls"));
    QCOMPARE(window.lastName, QStringLiteral("Dolls"));
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().at(0).text, QStringLiteral("renamed to Dolls"));
}

QTEST_MAIN(TestHandlerGuard)
#include "TestHandlerGuard.moc"
