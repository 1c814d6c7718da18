#include "window/SingleInstance.h"

#include "app/Messages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The requests a later copy sends, one line each: which folder is edited, and come to the front.
const QByteArray kFolderRequest = QByteArrayLiteral("folder?\n");
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A request is short; a longer line is no request of ours.
constexpr qint64 kLongestRequest = 64;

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

bool peerIsSameUser(QLocalSocket *socket)
{
    struct ucred cred {};
    socklen_t length = sizeof(cred);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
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

bool connectToRunning(QLocalSocket &socket, const QString &path)
{
    // The running copy may hold the lock a moment before it listens: try for a while.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        socket.connectToServer(path);
        if (socket.waitForConnected(500))
            return true;
        socket.abort();
        QThread::msleep(50);
    }
    return false;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_lockFolder(instanceFolder())
{
    if (m_lockFolder.isEmpty())
        return;
    const QString base = m_lockFolder + QLatin1Char('/') + key + QLatin1Char('-') + QString::number(::getuid());
    m_lockPath = base + QStringLiteral(".lock");
    m_socketPath = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    if (m_lockFolder.isEmpty()) {
        qWarning("Skelvane: no folder of this user's own for the single-instance lock; running without it.");
        return Claim::Unguarded;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock left by a copy that crashed is taken over; a live copy's lock never expires.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return askRunningCopy();
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath);
    m_server->listen(m_socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return Claim::First;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    }
}

void SingleInstance::answer(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray request = socket->readLine(kLongestRequest + 1);
        if (request == kFolderRequest) {
            socket->write(m_folder.toUtf8().toPercentEncoding() + '\n');
            continue;
        }
        // Only the fixed requests are understood; anything else closes the line.
        if (request == kRaiseRequest)
            emit raiseRequested();
        socket->disconnectFromServer();
        return;
    }
    if (socket->bytesAvailable() > kLongestRequest)
        socket->disconnectFromServer();
}

SingleInstance::Claim SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    if (!connectToRunning(socket, m_socketPath))
        return Claim::SameFolder;
    socket.write(kFolderRequest);
    QDeadlineTimer deadline(2000);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    if (socket.canReadLine()) {
        m_runningFolder = QString::fromUtf8(QByteArray::fromPercentEncoding(socket.readLine().chopped(1)));
        if (!sameFolder(m_runningFolder, m_folder)) {
            socket.disconnectFromServer();
            return Claim::OtherFolder;
        }
    }
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return Claim::SameFolder;
}

QString otherFolderMessage(const QString &runningFolder)
{
    return QStringLiteral("Skelvane is already running for the game folder \"%1\".\r\n\r\n"
                          "Only one copy can run at a time: close that one to edit another game folder.")
        .arg(QDir::toNativeSeparators(runningFolder));
}

bool claimOrTell(SingleInstance &guard, QWidget *parent)
{
    switch (guard.claim()) {
    case SingleInstance::Claim::First:
    case SingleInstance::Claim::Unguarded:
        return true;
    case SingleInstance::Claim::SameFolder:
        return false;
    case SingleInstance::Claim::OtherFolder:
        Messages::error(parent, otherFolderMessage(guard.runningFolder()));
        return false;
    }
    return false;
}
