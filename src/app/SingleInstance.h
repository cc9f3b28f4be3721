// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Keeps the program to one copy per user session. The first copy holds an advisory lock on a lock
// file and listens on a local socket, both named after the instance in the user's runtime folder;
// a later start finds the lock taken, asks the running copy to come forward, and ends. The system
// lets go of the lock when a copy ends in any way, so a crash leaves no stale lock behind.
//
// The socket is a plain Unix-domain stream socket watched by the event loop: a message is one
// line of text, and a copy reads at most a short line from each caller.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *ShowRequest = "show";
    static constexpr const char *QuitRequest = "quit";
    // The longest message line read from a caller; more than that ends its connection.
    static constexpr qsizetype LongestMessage = 256;

    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is to run: it now holds the lock and listens (or the lock could not be
    // made at all). False when another copy runs; that copy has been asked to come forward.
    bool start();

    // Sends one message to the running copy. Gives false when none could be reached.
    static bool sendMessage(const QString &name, const QByteArray &message, int timeoutMs = 3000);
    static QString lockPath(const QString &name);
    static QString serverPath(const QString &name);

Q_SIGNALS:
    // A later start asked this copy to come forward.
    void activationRequested();
    // Someone asked this copy to end (used by tests).
    void quitRequested();

private:
    enum class Lock { Taken, HeldByAnother, Failed };
    Lock takeLock(QString *error);
    void releaseLock();
    bool listen(QString *error);
    void acceptCallers();
    void readCaller(int fd, QSocketNotifier *notifier, QByteArray *pending);
    void closeListener();

    QString m_name;
    int m_lockFile = -1; // holds the advisory lock while this copy runs
    int m_listener = -1;
    QSocketNotifier *m_accepting = nullptr;
};
