// The guard on POSIX systems: a lock file and a local socket in a folder private to the user.
#ifndef _WIN32

#include "window/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

using singleinstance::kFolderRequest;
using singleinstance::kLongestRequest;
using singleinstance::kRaiseRequest;

// A folder that only this user can change: the user's own, not a link, and not
// writable by the group or others. Anyone else could plant a lock there.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder for the lock and the socket: the user's runtime folder, or else a
// folder of the program's own in the temporary folder; empty when neither is private.
QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/skelvane-%1").arg(::getuid());
    // An existing folder of that name is checked like a new one: someone else may have made it.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

bool peerIsSameUser(int fd)
{
    struct ucred cred {};
    socklen_t length = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::getuid();
}

// Two names of the same folder: compared as files where both can be looked at.
bool sameFolder(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

// The local socket's address; false when the path is too long for one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// A socket descriptor, closed with its owner.
class Socket {
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Sends all of `data` before the deadline; false when the line breaks or time runs out.
bool sendAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, std::size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline))
            continue;
        else
            return false;
    }
    return true;
}

// The socket of the running copy, connected; -1 when none answers in time.
int connectToRunning(const sockaddr_un &address)
{
    // The running copy may hold the lock a moment before it listens: try for a while.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        Socket socket(newSocket());
        if (socket.fd() < 0)
            return -1;
        if (::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            return socket.release();
        QThread::msleep(50);
    }
    return -1;
}

// Reads one line (without its end) before the deadline; nothing when none comes.
std::optional<QByteArray> readLine(int fd, const QDeadlineTimer &deadline)
{
    // A folder's name, percent-encoded, is far shorter than this.
    constexpr qsizetype kLongestAnswer = 64 * 1024;
    QByteArray line;
    char chunk[4096];
    while (line.size() <= kLongestAnswer) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            line.append(chunk, n);
            const qsizetype end = line.indexOf('\n');
            if (end >= 0)
                return line.left(end);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline)) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

// A later copy's line to this one: its socket, what has come of its requests, and
// the watch on it. Closed when it is deleted.
class SingleInstance::Request : public QObject {
public:
    Request(int fd, QObject *parent) : QObject(parent), socket(fd), notifier(fd, QSocketNotifier::Read) {}
    void close()
    {
        notifier.setEnabled(false);
        deleteLater();
    }
    Socket socket;
    QSocketNotifier notifier;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_lockFolder(instanceFolder())
{
    if (m_lockFolder.isEmpty())
        return;
    const QString base = m_lockFolder + QLatin1Char('/') + key + QLatin1Char('-') + QString::number(::getuid());
    m_lockPath = base + QStringLiteral(".lock");
    m_socketPath = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance()
{
    if (m_listening >= 0) {
        ::close(m_listening);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_lockFolder.isEmpty()) {
        qWarning("Skelvane: no folder of this user's own for the single-instance lock; running without it.");
        return Claim::Unguarded;
    }
    // A socket path longer than a local address holds can be neither listened on nor
    // reached: a later copy would end without finding the running one.
    sockaddr_un address{};
    if (!addressOf(m_socketPath, address)) {
        qWarning("Skelvane: the folder for the single-instance lock has too long a path; running without it.");
        return Claim::Unguarded;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock left by a copy that crashed is taken over; a live copy's lock never expires.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return askRunningCopy();
    }
    // A socket left by a copy that crashed goes: this copy holds the lock now.
    const QByteArray socketName = QFile::encodeName(m_socketPath);
    ::unlink(socketName.constData());
    Socket listening(newSocket());
    // Only this user may connect; each peer is checked as well, for the moment before the mode is set.
    if (listening.fd() >= 0 &&
        ::bind(listening.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
        ::chmod(socketName.constData(), 0600) == 0 && ::listen(listening.fd(), 8) == 0) {
        m_listening = listening.release();
        m_listeningNotifier = new QSocketNotifier(m_listening, QSocketNotifier::Read, this);
        connect(m_listeningNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnection);
    } else {
        qWarning("Skelvane: cannot listen on %s: %s; later copies will not find this one.", socketName.constData(),
                 std::strerror(errno));
    }
    return Claim::First;
}

void SingleInstance::acceptConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *request = new Request(fd, this);
        connect(&request->notifier, &QSocketNotifier::activated, this, [this, request] { answer(request); });
    }
}

void SingleInstance::answer(Request *request)
{
    // What came before the other copy closed its end is still answered: a later copy
    // sends its last request and closes at once.
    bool ended = false;
    char chunk[256];
    while (!ended && request->received.size() <= 4 * kLongestRequest) {
        const ssize_t n = ::recv(request->socket.fd(), chunk, sizeof chunk, 0);
        if (n > 0)
            request->received.append(chunk, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        else
            ended = true; // the other copy closed the line, or it broke
    }
    QByteArray &received = request->received;
    for (qsizetype end = received.indexOf('\n'); end >= 0; end = received.indexOf('\n')) {
        const QByteArray line = received.left(end + 1);
        received.remove(0, end + 1);
        if (line == kFolderRequest) {
            if (!ended &&
                !sendAll(request->socket.fd(), m_folder.toUtf8().toPercentEncoding() + '\n', QDeadlineTimer(1000))) {
                request->close();
                return;
            }
            continue;
        }
        // Only the fixed requests are understood; anything else closes the line.
        if (line == kRaiseRequest)
            emit raiseRequested();
        request->close();
        return;
    }
    if (ended || received.size() > kLongestRequest)
        request->close();
}

SingleInstance::Claim SingleInstance::askRunningCopy()
{
    sockaddr_un address{};
    if (!addressOf(m_socketPath, address))
        return Claim::SameFolder;
    const Socket socket(connectToRunning(address));
    if (socket.fd() < 0)
        return Claim::SameFolder;
    const QDeadlineTimer deadline(2000);
    if (sendAll(socket.fd(), kFolderRequest, deadline)) {
        if (const auto answer = readLine(socket.fd(), deadline)) {
            m_runningFolder = QString::fromUtf8(QByteArray::fromPercentEncoding(*answer));
            if (!sameFolder(m_runningFolder, m_folder))
                return Claim::OtherFolder;
        }
    }
    sendAll(socket.fd(), kRaiseRequest, QDeadlineTimer(1000));
    return Claim::SameFolder;
}

#endif
