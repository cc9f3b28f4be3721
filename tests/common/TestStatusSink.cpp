// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "common/StatusSink.h"

#include <QLocale>
#include <QTest>

class TestStatusSink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void forwardsToInstalledSink();
    void nothingInstalled();
    void recorderRestoresPreviousSink();
    void pendingEventsRunBeforeReturning();
};

void TestStatusSink::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // No sink is installed before the first test.
    QCOMPARE(statusSink(), nullptr);
}

void TestStatusSink::forwardsToInstalledSink()
{
    // Creating a RecordingStatusSink installs it as the current sink.
    RecordingStatusSink sink;
    QCOMPARE(statusSink(), &sink);

    ShowStatus(QStringLiteral("Importing record 1"));
    ShowStatus(QStringLiteral("Importing record 2"));
    // current holds the latest text only.
    QCOMPARE(sink.current, QStringLiteral("Importing record 2"));
    ClearStatus();
    // shown keeps every text in order, and clearing does not remove them.
    QCOMPARE(sink.shown, QStringList({QStringLiteral("Importing record 1"), QStringLiteral("Importing record 2")}));
    QCOMPARE(sink.clears, 1);
    QVERIFY(sink.current.isEmpty());
}

void TestStatusSink::nothingInstalled()
{
    {
        RecordingStatusSink sink;
        // The recorder is taken out while it still exists, so the texts have nowhere to go.
        setStatusSink(nullptr);
        ShowStatus(QStringLiteral("lost"));
        ClearStatus();
        QVERIFY(sink.shown.isEmpty());
        QCOMPARE(sink.clears, 0);
    }
    // Destroying the recorder puts back what was installed before it, here nothing.
    QCOMPARE(statusSink(), nullptr);
}

void TestStatusSink::recorderRestoresPreviousSink()
{
    RecordingStatusSink outer;
    {
        RecordingStatusSink inner;
        // Only the innermost recorder receives the text.
        ShowStatus(QStringLiteral("inner"));
        QCOMPARE(inner.shown, QStringList{QStringLiteral("inner")});
    }
    QCOMPARE(statusSink(), &outer);
    ShowStatus(QStringLiteral("outer"));
    QCOMPARE(outer.shown, QStringList{QStringLiteral("outer")});
}

// A long operation calls ShowStatus between steps; the text must reach the screen before
// the next step, so queued work (a repaint, here a queued call) runs inside the call.
void TestStatusSink::pendingEventsRunBeforeReturning()
{
    RecordingStatusSink sink;
    int ran = 0;
    // The queued call can only run while events are processed, so ran = 1 shows ShowStatus
    // processed them.
    QMetaObject::invokeMethod(
        this, [&ran] { ++ran; }, Qt::QueuedConnection);
    ShowStatus(QStringLiteral("Working"));
    QCOMPARE(ran, 1);

    QMetaObject::invokeMethod(
        this, [&ran] { ++ran; }, Qt::QueuedConnection);
    // ClearStatus must process pending events too.
    ClearStatus();
    QCOMPARE(ran, 2);
}

QTEST_GUILESS_MAIN(TestStatusSink)
#include "TestStatusSink.moc"
