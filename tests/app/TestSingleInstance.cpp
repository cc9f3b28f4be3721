// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedHome.h"
#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void laterStartHandsOver();
    void lockGoesWithTheInstance();
    void nobodyToTalkTo();
    void strayCallersAreLetGo();
    void twoProgramsHandOver();
    void killedCopyLeavesNoLock();

private:
    // Created once in initTestCase and kept for the whole test case. twoProgramsHandOver and
    // killedCopyLeavesNoLock both take their runtime folder from it, so every Program within one
    // of those tests shares a single runtime folder, and with it the lock file that
    // killedCopyLeavesNoLock finds there.
    std::unique_ptr<IsolatedHome> m_home;
};

namespace {
// Every wait in this file uses this value: process starts and finishes, line waits, signal spies
// and QTRY polling. A copy that hangs therefore fails its test after this long rather than
// stalling the run.
constexpr int Patience = 30000; // milliseconds; the machine may be busy

// The program started with its own home and data folders and the given runtime folder.
class Program
{
public:
    // HOME and the three XDG folders point into this Program's own temporary home, so two copies
    // never share configuration, data or cache. Only XDG_RUNTIME_DIR is shared, because that is
    // where killedCopyLeavesNoLock finds the copies' lock file. The offscreen platform lets the
    // program make its window without a display.
    Program(const QString &runtimeFolder, const QString &name)
    {
        // When it fails, QVERIFY records the failure and returns from the constructor only, so the
        // test is marked failed but goes on running.
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CURIODEX_TEST_HOOKS"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        // Standard error stays out of `output`, so lines() compares only what the program printed
        // on standard output; the tests read standard error separately for their failure messages.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setObjectName(name);
    }

    // The destructor body runs before the members are destroyed, and `home` is destroyed last, so
    // a copy that is still running is killed and reaped before its home folder is removed.
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(Patience);
        }
    }

    void start() { process.start(QStringLiteral(CURIODEX_BINARY), QStringList()); }

    // Waits until the program has written the line; false when it ended or time ran out first.
    bool waitForLine(const QByteArray &line)
    {
        // One deadline covers the whole wait, so many short reads together still stop after
        // Patience, not after Patience per read.
        const QDeadlineTimer deadline(Patience);
        // lines() drains what is already buffered, so a line printed before this call is found at
        // once. A match needs the whole line: "ready" matches only a line that holds exactly that
        // text.
        while (!lines().contains(line)) {
            // Output is read before this check, so a copy that printed the line and then ended
            // still counts as a success.
            if (process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            // The wait is at least 1 ms, so a nearly spent deadline never becomes a zero-length
            // wait that spins the loop.
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // The output accumulates from start to end, and split keeps the empty piece after a final
    // '\n'. Output of "handed over\n" therefore gives {"handed over", ""}.
    QList<QByteArray> lines()
    {
        output += process.readAllStandardOutput();
        return output.split('\n');
    }

    // The constructor only names the data folder in the environment and never creates it, so the
    // folder exists only if the program itself made it.
    bool dataFolderExists() const { return QDir(home.filePath(QStringLiteral("data"))).exists(); }

    QTemporaryDir home;
    QProcess process;
    QByteArray output;
};
} // namespace

void TestSingleInstance::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = std::make_unique<IsolatedHome>();
}

void TestSingleInstance::laterStartHandsOver()
{
    SingleInstance first(QStringLiteral("TestHandOver"));
    QVERIFY(first.start());
    // The spy is attached before the second instance starts, so the activation the hand-over
    // causes cannot arrive unseen.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("TestHandOver"));
    // start() returns false when another instance with the same name already holds it. A count of
    // exactly one then shows that one hand-over raises one activation.
    QVERIFY(!second.start());
    QVERIFY(activated.wait(Patience));
    QCOMPARE(activated.count(), 1);
}

void TestSingleInstance::lockGoesWithTheInstance()
{
    {
        SingleInstance first(QStringLiteral("TestRelease"));
        QVERIFY(first.start());
        QVERIFY(QFile::exists(SingleInstance::lockPath(QStringLiteral("TestRelease"))));
    }
    QVERIFY(!QFile::exists(SingleInstance::lockPath(QStringLiteral("TestRelease"))));
    SingleInstance again(QStringLiteral("TestRelease"));
    QVERIFY(again.start());
}

void TestSingleInstance::nobodyToTalkTo()
{
    // With no instance holding TestNobody, sending fails rather than reporting delivery.
    QVERIFY(!SingleInstance::sendMessage(QStringLiteral("TestNobody"), SingleInstance::ShowRequest, 200));
}

// A caller that sends no line end, or lines of no request, neither holds the copy's memory nor
// keeps it from hearing the next start.
void TestSingleInstance::strayCallersAreLetGo()
{
    SingleInstance first(QStringLiteral("TestStray"));
    QVERIFY(first.start());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    QSignalSpy quit(&first, &SingleInstance::quitRequested);

    // These two lines are no request, yet delivery still succeeds. The quit count of zero at the
    // end shows they triggered nothing.
    QVERIFY(SingleInstance::sendMessage(QStringLiteral("TestStray"), "hello\nshow-me\n"));
    const QByteArray path = QFile::encodeName(SingleInstance::serverPath(QStringLiteral("TestStray")));
    // address{} zeroes sun_path, so the copied path ends with a zero byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // The socket is non-blocking, so sending 64 KiB never blocks the test while the instance stops
    // reading.
    const int flood = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    QVERIFY(flood >= 0);
    QCOMPARE(::connect(flood, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const QByteArray junk(64 * 1024, 'x');
    // send returns how many bytes were accepted; that must exceed LongestMessage for the instance
    // to see a line longer than it allows. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE
    // in the test.
    QVERIFY(::send(flood, junk.constData(), size_t(junk.size()), MSG_NOSIGNAL) > SingleInstance::LongestMessage);
    // The copy hangs up on a caller whose line runs past the longest message.
    const auto hungUp = [flood] {
        char byte;
        const ssize_t got = ::recv(flood, &byte, 1, MSG_DONTWAIT);
        // recv returning 0 is an orderly close; an error other than EAGAIN/EWOULDBLOCK, such as a
        // reset, is also a hang-up. EAGAIN means the link is still open with nothing to read.
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    };
    QTRY_VERIFY_WITH_TIMEOUT(hungUp(), Patience);
    ::close(flood);

    // A real request after the flood must still raise exactly one activation, showing the instance
    // kept listening.
    QVERIFY(SingleInstance::sendMessage(QStringLiteral("TestStray"), SingleInstance::ShowRequest));
    QVERIFY(activated.wait(Patience));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(quit.count(), 0);
}

void TestSingleInstance::twoProgramsHandOver()
{
    const QString runtime = m_home->path("runtime");
    Program first(runtime, QStringLiteral("first"));
    first.start();
    // On failure, the copy's standard error becomes the message.
    QVERIFY2(first.waitForLine("ready"), first.process.readAllStandardError().constData());

    Program second(runtime, QStringLiteral("second"));
    second.start();
    // The second copy must end on its own with status 0; it is never killed.
    QVERIFY(second.process.waitForFinished(Patience));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    // The second copy ended before it made a window or touched the database.
    QCOMPARE(second.lines(), QList<QByteArray>({"handed over", ""}));
    QVERIFY(!second.dataFolderExists());

    QVERIFY(first.waitForLine("shown maximized"));
    QVERIFY(first.dataFolderExists());

    // The quit request is sent from the test process by the instance name; a normal exit with code
    // 0 shows the first copy obeyed it.
    QVERIFY(SingleInstance::sendMessage(QStringLiteral("CuriodexVaultry"), SingleInstance::QuitRequest));
    QVERIFY(first.process.waitForFinished(Patience));
    QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.process.exitCode(), 0);
}

// A copy killed outright leaves its lock file and socket behind; the next start runs at once
// instead of handing over to nobody.
void TestSingleInstance::killedCopyLeavesNoLock()
{
    const QString runtime = m_home->path("runtime");
    Program first(runtime, QStringLiteral("first"));
    first.start();
    QVERIFY2(first.waitForLine("ready"), first.process.readAllStandardError().constData());
    // kill() ends the copy at once, with no chance to clean up, which is why its lock file must
    // still be there afterwards.
    first.process.kill();
    QVERIFY(first.process.waitForFinished(Patience));
    QVERIFY(QFile::exists(QDir(runtime).filePath(QStringLiteral("CuriodexVaultry.lock"))));

    Program second(runtime, QStringLiteral("second"));
    second.start();
    QVERIFY2(second.waitForLine("ready"), second.process.readAllStandardError().constData());
    // The second copy reached "ready" without handing over: it took the lock itself.
    QVERIFY(!second.lines().contains("handed over"));

    // The lock is the second copy's now: a third start hands over to it.
    Program third(runtime, QStringLiteral("third"));
    third.start();
    QVERIFY(third.process.waitForFinished(Patience));
    QCOMPARE(third.lines(), QList<QByteArray>({"handed over", ""}));
    QVERIFY(second.waitForLine("shown maximized"));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
