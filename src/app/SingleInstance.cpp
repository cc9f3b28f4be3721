// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// The socket's address; false when the path is too long for one.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

void closeDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// True when the open file is still the one the path names: a copy that ends removes its lock
// file before it lets go of it, so a file opened just before that is no longer the lock.
bool stillNamedBy(int fd, const QByteArray &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    // Callers still connected are let go with the listener.
    for (QSocketNotifier *notifier : findChildren<QSocketNotifier *>()) {
        if (notifier != m_accepting && notifier->isEnabled())
            closeDescriptor(int(notifier->socket()));
    }
    closeListener();
    releaseLock();
}

QString SingleInstance::lockPath(const QString &name)
{
    return QDir(RuntimeFolder()).filePath(name + QStringLiteral(".lock"));
}

QString SingleInstance::serverPath(const QString &name)
{
    return QDir(RuntimeFolder()).filePath(name);
}

bool SingleInstance::start()
{
    QString error;
    switch (takeLock(&error)) {
    case Lock::Taken:
        break;
    case Lock::HeldByAnother:
        sendMessage(m_name, ShowRequest);
        return false;
    case Lock::Failed:
        qWarning("The lock %s could not be made (%s); later starts will not find this copy.",
                 qPrintable(lockPath(m_name)), qPrintable(error));
        return true;
    }
    if (!listen(&error))
        qWarning("Later starts cannot reach this copy: %s", qPrintable(error));
    return true;
}

// The lock is an advisory lock on the lock file, which the system lets go of when the process
// ends, however it ends: a copy that crashed leaves nothing that a later start must judge stale.
SingleInstance::Lock SingleInstance::takeLock(QString *error)
{
    const QByteArray path = QFile::encodeName(lockPath(m_name));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return Lock::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            closeDescriptor(fd);
            if (reason == EWOULDBLOCK)
                return Lock::HeldByAnother;
            if (reason == EINTR)
                continue;
            *error = QString::fromLocal8Bit(std::strerror(reason));
            return Lock::Failed;
        }
        if (!stillNamedBy(fd, path)) {
            // The copy that held it has ended and removed it meanwhile: try the file that is there now.
            closeDescriptor(fd);
            continue;
        }
        // The process number, for a person who looks; the lock itself is the advisory lock.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0)
            qWarning("The lock %s could not be written.", path.constData());
        m_lockFile = fd;
        return Lock::Taken;
    }
    *error = QStringLiteral("the lock file kept changing");
    return Lock::Failed;
}

void SingleInstance::releaseLock()
{
    if (m_lockFile < 0)
        return;
    // Removed while still held, so that no later start can take a file that is about to go.
    ::unlink(QFile::encodeName(lockPath(m_name)).constData());
    closeDescriptor(m_lockFile);
    m_lockFile = -1;
}

bool SingleInstance::listen(QString *error)
{
    const QString path = serverPath(m_name);
    sockaddr_un address;
    if (!socketAddress(path, &address)) {
        *error = QStringLiteral("the path %1 is too long for a socket").arg(path);
        return false;
    }
    // A socket file left by a copy that crashed is ours to replace: we hold the lock.
    ::unlink(address.sun_path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(m_listener, 8) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        closeListener();
        return false;
    }
    m_accepting = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &SingleInstance::acceptCallers);
    return true;
}

void SingleInstance::closeListener()
{
    if (m_listener < 0)
        return;
    delete m_accepting;
    m_accepting = nullptr;
    closeDescriptor(m_listener);
    m_listener = -1;
    sockaddr_un address;
    if (socketAddress(serverPath(m_name), &address))
        ::unlink(address.sun_path);
}

void SingleInstance::acceptCallers()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none waiting (or none can be taken now: the notifier comes back)
        }
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto pending = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, fd, notifier, pending] { readCaller(fd, notifier, pending.get()); });
        readCaller(fd, notifier, pending.get());
    }
}

void SingleInstance::readCaller(int fd, QSocketNotifier *notifier, QByteArray *pending)
{
    if (!notifier->isEnabled())
        return;
    char chunk[256];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0) {
            // Whole lines are taken as they come, so what is held never grows past one message.
            pending->append(chunk, got);
            qsizetype lineEnd;
            while ((lineEnd = pending->indexOf('\n')) >= 0) {
                const QByteArray message = pending->left(lineEnd).trimmed();
                pending->remove(0, lineEnd + 1);
                if (message == ShowRequest)
                    Q_EMIT activationRequested();
                else if (message == QuitRequest)
                    Q_EMIT quitRequested();
            }
            if (pending->size() <= LongestMessage)
                continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // the rest comes later
        }
        // The caller hung up, failed, or sent a line longer than any message.
        notifier->setEnabled(false);
        closeDescriptor(fd);
        notifier->deleteLater();
        return;
    }
}

bool SingleInstance::sendMessage(const QString &name, const QByteArray &message, int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(serverPath(name), &address))
        return false;
    // The running copy may be starting up itself: try again for a short while.
    const QDeadlineTimer deadline(timeoutMs);
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        int result;
        do
            result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        while (result != 0 && errno == EINTR);
        if (result == 0)
            break;
        closeDescriptor(fd);
        fd = -1;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(unsigned(std::clamp<qint64>(deadline.remainingTime(), 1, 50)));
    }
    // A copy that stops reading cannot hold the caller past the deadline.
    const qint64 left = qMax<qint64>(1, deadline.remainingTime());
    const timeval limit{time_t(left / 1000), suseconds_t(left % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const QByteArray line = message + '\n';
    qsizetype sent = 0;
    while (sent < line.size()) {
        const ssize_t wrote = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        sent += wrote;
    }
    closeDescriptor(fd);
    return sent == line.size();
}
