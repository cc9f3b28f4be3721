// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CuriodexApplication.h"
#include "app/HelpWindow.h"
#include "app/TAboutForm.h"
#include "app/TPasswordDlg.h"
#include "store/StoreError.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
// Throws from its event handler, as a window's handler might.
class Thrower : public QObject
{
public:
    // Chooses what event() throws when it gets a QEvent::User: a StoreError, a std::runtime_error,
    // or a bare int. None lets the event through, where it is counted instead.
    enum class Kind { None, Store, Standard, Other };
    Kind kind = Kind::None;
    // Counts only the User events that got past the switch without throwing. The failure test
    // expects exactly 1, from the single event sent after kind is set back to None.
    int handled = 0;

protected:
    // Other event types go to QObject unchanged, so only the test's own User events can throw. The
    // three thrown kinds cover the three ways the application is expected to word an error.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        switch (kind) {
        case Kind::Store:
            throw StoreError(QStringLiteral("The database is locked."));
        case Kind::Standard:
            throw std::runtime_error("Out of paper");
        case Kind::Other:
            throw 42;
        case Kind::None:
            break;
        }
        ++handled;
        return true;
    }
};
} // namespace

// Lets Thrower::Kind travel through QTest::addColumn and QFETCH as a data-row value.
Q_DECLARE_METATYPE(Thrower::Kind)

class TestCuriodexApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void failureIsShownAndProgramGoesOn_data();
    void failureIsShownAndProgramGoesOn();
    void busyCursorIsPutBack();
    void windowsShowTheProgramIcon();
    void iconsAreSharpOnDenseScreens_data();
    void iconsAreSharpOnDenseScreens();
    void namesItsDesktopEntry();
};

// Fixes the default locale, so any locale-dependent text does not vary with the machine running
// the tests.
void TestCuriodexApplication::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Resets the message seam after each test, so recorded messages and answers never carry over into
// the next test.
void TestCuriodexApplication::cleanup()
{
    MessageSeam::reset();
}

// A StoreError and a standard exception each show their own message text. Anything else, such as
// the thrown int 42, shows one generic sentence.
void TestCuriodexApplication::failureIsShownAndProgramGoesOn_data()
{
    QTest::addColumn<Thrower::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("store error") << Thrower::Kind::Store << "The database is locked.";
    QTest::newRow("standard exception") << Thrower::Kind::Standard << "Out of paper";
    QTest::newRow("anything else") << Thrower::Kind::Other << "An unexpected error occurred.";
}

void TestCuriodexApplication::failureIsShownAndProgramGoesOn()
{
    QFETCH(Thrower::Kind, kind);
    QFETCH(QString, text);
    // Arms the message seam before the throw, so the error box can be read back through asked().
    MessageSeam::answerWith({});
    Thrower thrower;
    thrower.kind = kind;
    QEvent event(QEvent::User);
    // The exception must not escape sendEvent. The application reports it, and sendEvent returns
    // false as for an unhandled event.
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QCOMPARE(MessageSeam::asked().first().text, text);

    // Posted events fail the same way inside the event loop, and the next one is handled.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Delivers the posted User event at once through the event loop's path. The second error box
    // shows that posted events are caught the same way as sent ones.
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    QCOMPARE(MessageSeam::asked().size(), 2);
    // With kind back at None, the same object must still take events after two failures. handled
    // goes from 0 to 1.
    thrower.kind = Thrower::Kind::None;
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), true);
    QCOMPARE(thrower.handled, 1);
}

// Override cursors stack, so two pushes stand for nested busy sections. After the failure,
// overrideCursor() must be null: every pushed cursor has been popped, not just one.
void TestCuriodexApplication::busyCursorIsPutBack()
{
    MessageSeam::answerWith({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Thrower thrower;
    thrower.kind = Thrower::Kind::Store;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QVERIFY(!QApplication::overrideCursor());
}

// The images are compared at 32 pixels because two separately built QIcons can draw alike yet
// differ in cacheKey.
void TestCuriodexApplication::windowsShowTheProgramIcon()
{
    const QIcon program = QApplication::windowIcon();
    QVERIFY(!program.isNull());
    QCOMPARE(program.pixmap(32).toImage(), CuriodexApplication::programIcon().pixmap(32).toImage());

    // QWidget::windowIcon falls back to the application's icon when a widget sets none. An equal
    // cacheKey means each of these windows shows that same icon object, not a look-alike.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<QWidget>());
    windows.push_back(std::make_unique<HelpWindow>());
    windows.push_back(std::make_unique<TAboutForm>());
    windows.push_back(std::make_unique<TPasswordDlg>());
    for (const auto &window : windows)
        QCOMPARE(window->windowIcon().cacheKey(), program.cacheKey());
}

// One row per SVG in the :/icons resource folder. The program icon must be among them, so an empty
// or misplaced resource fails instead of quietly giving zero rows.
void TestCuriodexApplication::iconsAreSharpOnDenseScreens_data()
{
    QTest::addColumn<QString>("path");
    const QStringList names = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    QVERIFY(names.contains(QStringLiteral("curiodex.svg")));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << QStringLiteral(":/icons/") + name;
}

// Icons are drawn from SVG at the size asked for: a bitmap icon would never grow past its own size.
void TestCuriodexApplication::iconsAreSharpOnDenseScreens()
{
    // The icon is asked for 32x32 logical pixels at a device pixel ratio of 3.0.
    QFETCH(QString, path);
    const QIcon icon(path);
    const QPixmap dense = icon.pixmap(QSize(32, 32), 3.0);
    // 32 logical pixels at ratio 3 must come out as 96x96 device pixels, tagged with ratio 3.0.
    QCOMPARE(dense.size(), QSize(96, 96));
    QCOMPARE(dense.devicePixelRatio(), 3.0);
    const QImage drawn = dense.toImage();
    int painted = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            painted += qAlpha(drawn.pixel(x, y)) > 0;
    // More than a tenth of the pixels must be non-transparent. At 96x96 that is more than 9216/10
    // = 921 painted pixels, which rules out a blank or nearly blank render.
    QVERIFY(painted > drawn.width() * drawn.height() / 10);
    QCOMPARE(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

// Expects the application to set its desktop file name to exactly "curiodex".
void TestCuriodexApplication::namesItsDesktopEntry()
{
    // Desktops match the windows to curiodex.desktop by this name.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("curiodex"));
}

// The temporary folder is declared before the application, so it outlives it and is removed only
// after the application is gone.
int main(int argc, char *argv[])
{
    // The application names the program's own folders and keeps its window icon's pixels in the
    // cache folder: never the tester's own.
    QTemporaryDir home;
    // Each variable points to a subfolder named after itself, e.g. XDG_CACHE_HOME becomes
    // <temp>/XDG_CACHE_HOME. These must be set before CuriodexApplication is constructed.
    for (const char *folder : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(folder, QDir(home.path()).filePath(QLatin1String(folder)).toLocal8Bit());
    // The application object must exist before qExec runs the test slots, since they use
    // QApplication state and the installed error handling.
    CuriodexApplication app(argc, argv);
    TestCuriodexApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestCuriodexApplication.moc"
