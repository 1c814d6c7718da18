// The guard on Windows: a named mutex of the user's sign-in session says that a copy runs, and
// a named pipe that only the same user can open carries the later copy's requests to it.
#ifdef _WIN32

#include "window/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include <windows.h>

#include <sddl.h>

using singleinstance::kFolderRequest;
using singleinstance::kLongestRequest;
using singleinstance::kRaiseRequest;

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// The signed-in user's security identifier as text ("S-1-5-21-..."); empty when it cannot be had.
QString userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QString sid;
    DWORD length = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &length);
    QByteArray buffer(qsizetype(length), '\0');
    if (length > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), length, &length)) {
        const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.constData());
        LPWSTR text = nullptr;
        if (::ConvertSidToStringSidW(user->User.Sid, &text)) {
            sid = QString::fromWCharArray(text);
            ::LocalFree(text);
        }
    }
    ::CloseHandle(token);
    return sid;
}

// A handle, closed with its owner.
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, nullptr); }
    void reset(HANDLE handle)
    {
        if (m_handle)
            ::CloseHandle(m_handle);
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

// Waits for an overlapped call on `handle` to end, or `stop` to be set, or the deadline to pass;
// the bytes moved, or nothing when the call failed or was given up (and then cancelled).
std::optional<DWORD> finish(HANDLE handle, OVERLAPPED &overlapped, BOOL started, HANDLE stop,
                            const QDeadlineTimer &deadline)
{
    DWORD moved = 0;
    if (started)
        return ::GetOverlappedResult(handle, &overlapped, &moved, FALSE) ? std::optional<DWORD>(moved) : std::nullopt;
    const DWORD error = ::GetLastError();
    if (error == ERROR_PIPE_CONNECTED)
        return 0;
    if (error != ERROR_IO_PENDING)
        return std::nullopt;
    const HANDLE events[2] = {overlapped.hEvent, stop};
    const DWORD wait = deadline.isForever() ? INFINITE : DWORD(qMax<qint64>(deadline.remainingTime(), 0));
    const DWORD woken = ::WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, wait);
    if (woken != WAIT_OBJECT_0) {
        ::CancelIoEx(handle, &overlapped);
        ::GetOverlappedResult(handle, &overlapped, &moved, TRUE);
        return std::nullopt;
    }
    return ::GetOverlappedResult(handle, &overlapped, &moved, FALSE) ? std::optional<DWORD>(moved) : std::nullopt;
}

// One read or write on a pipe opened for overlapped use, within the deadline.
std::optional<DWORD> readSome(HANDLE pipe, char *data, DWORD size, HANDLE stop, const QDeadlineTimer &deadline)
{
    OVERLAPPED overlapped{};
    const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    overlapped.hEvent = event.get();
    DWORD moved = 0;
    const BOOL done = ::ReadFile(pipe, data, size, &moved, &overlapped);
    return finish(pipe, overlapped, done, stop, deadline);
}

bool writeAll(HANDLE pipe, const QByteArray &data, HANDLE stop, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        OVERLAPPED overlapped{};
        const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        overlapped.hEvent = event.get();
        DWORD moved = 0;
        const BOOL done = ::WriteFile(pipe, data.constData() + sent, DWORD(data.size() - sent), &moved, &overlapped);
        const auto written = finish(pipe, overlapped, done, stop, deadline);
        if (!written || *written == 0)
            return false;
        sent += *written;
    }
    return true;
}

// Reads one line (without its end) before the deadline; nothing when none comes.
std::optional<QByteArray> readLine(HANDLE pipe, QByteArray &received, qsizetype longest, HANDLE stop,
                                   const QDeadlineTimer &deadline)
{
    for (;;) {
        const qsizetype end = received.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = received.left(end);
            received.remove(0, end + 1);
            return line;
        }
        if (received.size() > longest)
            return std::nullopt;
        char chunk[4096];
        const auto n = readSome(pipe, chunk, sizeof chunk, stop, deadline);
        if (!n || *n == 0)
            return std::nullopt;
        received.append(chunk, qsizetype(*n));
    }
}

// Two names of the same folder: compared as files where both can be opened.
bool sameFolder(const QString &a, const QString &b)
{
    const auto identity = [](const QString &path) -> std::optional<std::tuple<DWORD, DWORD, DWORD>> {
        const Handle folder(::CreateFileW(wide(QDir::toNativeSeparators(path)).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!folder || !::GetFileInformationByHandle(folder.get(), &info))
            return std::nullopt;
        return std::make_tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    };
    const auto ia = identity(a);
    const auto ib = identity(b);
    if (ia && ib)
        return *ia == *ib;
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// Only this user (and the system itself) may open the pipe.
class OwnerOnly {
public:
    explicit OwnerOnly(const QString &sid)
    {
        const std::wstring sddl = wide(QStringLiteral("D:P(A;;GA;;;%1)(A;;GA;;;SY)").arg(sid));
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &m_descriptor,
                                                                   nullptr)) {
            m_attributes.nLength = sizeof m_attributes;
            m_attributes.lpSecurityDescriptor = m_descriptor;
            m_attributes.bInheritHandle = FALSE;
        }
    }
    ~OwnerOnly()
    {
        if (m_descriptor)
            ::LocalFree(m_descriptor);
    }
    OwnerOnly(const OwnerOnly &) = delete;
    OwnerOnly &operator=(const OwnerOnly &) = delete;
    SECURITY_ATTRIBUTES *get() { return m_descriptor ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace

// The first copy's pipe: one thread answers the later copies, one after the other, each
// within a short time so that a copy that says nothing holds up no one for long.
class SingleInstance::Listener {
public:
    // Takes over the pipe's first instance.
    Listener(SingleInstance *owner, QString pipeName, QString sid, HANDLE firstInstance)
        : m_owner(owner), m_pipeName(std::move(pipeName)), m_sid(std::move(sid)),
          m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this, firstInstance] { serve(firstInstance); });
    }
    ~Listener()
    {
        ::SetEvent(m_stop.get());
        m_thread.join();
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

private:
    HANDLE newInstance()
    {
        OwnerOnly security(m_sid);
        return ::CreateNamedPipeW(wide(m_pipeName).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                  PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, security.get());
    }

    void serve(HANDLE pipe)
    {
        for (;;) {
            OVERLAPPED overlapped{};
            const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            overlapped.hEvent = event.get();
            const BOOL connected = ::ConnectNamedPipe(pipe, &overlapped);
            if (!finish(pipe, overlapped, connected, m_stop.get(), QDeadlineTimer(QDeadlineTimer::Forever))) {
                if (::WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0)
                    break;
            } else {
                answer(pipe);
            }
            // The next instance is made before this one goes, so that the name never lapses.
            HANDLE next = newInstance();
            ::DisconnectNamedPipe(pipe);
            ::CloseHandle(pipe);
            if (next == INVALID_HANDLE_VALUE)
                return;
            pipe = next;
        }
        ::DisconnectNamedPipe(pipe);
        ::CloseHandle(pipe);
    }

    void answer(HANDLE pipe)
    {
        const QDeadlineTimer deadline(2000);
        QByteArray received;
        while (const auto line = readLine(pipe, received, 4 * kLongestRequest, m_stop.get(), deadline)) {
            const QByteArray request = *line + '\n';
            if (request == kFolderRequest) {
                if (!writeAll(pipe, m_owner->m_folder.toUtf8().toPercentEncoding() + '\n', m_stop.get(), deadline))
                    return;
                ::FlushFileBuffers(pipe);
                continue;
            }
            // Only the fixed requests are understood; anything else closes the line.
            if (request == kRaiseRequest) {
                QPointer<SingleInstance> owner(m_owner);
                QMetaObject::invokeMethod(
                    m_owner,
                    [owner] {
                        if (owner)
                            emit owner->raiseRequested();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
    }

    SingleInstance *m_owner;
    QString m_pipeName;
    QString m_sid;
    Handle m_stop;
    std::thread m_thread;
};

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder)
{
    const QString sid = userSid();
    if (sid.isEmpty())
        return;
    // The mutex lives in the sign-in session's own names; the pipe's name says the session too,
    // since pipes are seen by every session of the machine.
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    m_mutexName = QStringLiteral("Local\\%1-%2").arg(key, sid);
    m_lockFolder = QStringLiteral("\\\\.\\pipe\\%1-%2-%3").arg(key, sid).arg(session);
}

SingleInstance::~SingleInstance()
{
    m_listener.reset();
    if (m_mutex)
        ::CloseHandle(m_mutex);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_lockFolder.isEmpty()) {
        qWarning("Skelvane: the signed-in user cannot be told for the single-instance lock; running without it.");
        return Claim::Unguarded;
    }
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, wide(m_mutexName).c_str());
    const DWORD error = ::GetLastError();
    if (!mutex) {
        qWarning("Skelvane: cannot make the single-instance lock (error %lu); running without it.", error);
        return Claim::Unguarded;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return askRunningCopy();
    }
    m_mutex = mutex;
    // The first instance of the pipe: no one else may already have made one of that name.
    OwnerOnly security(userSid());
    Handle pipe(::CreateNamedPipeW(wide(m_lockFolder).c_str(),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                   PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, security.get()));
    if (!pipe) {
        qWarning("Skelvane: cannot listen on %s (error %lu); later copies will not find this one.",
                 qPrintable(m_lockFolder), ::GetLastError());
        return Claim::First;
    }
    m_listener = std::make_unique<Listener>(this, m_lockFolder, userSid(), pipe.release());
    return Claim::First;
}

SingleInstance::Claim SingleInstance::askRunningCopy()
{
    // The running copy may hold the mutex a moment before it listens: try for a while.
    Handle pipe;
    QDeadlineTimer connecting(3000);
    while (!connecting.hasExpired()) {
        HANDLE opened = ::CreateFileW(wide(m_lockFolder).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (opened != INVALID_HANDLE_VALUE) {
            pipe.reset(opened);
            break;
        }
        if (::GetLastError() == ERROR_PIPE_BUSY)
            ::WaitNamedPipeW(wide(m_lockFolder).c_str(), 250);
        else
            QThread::msleep(50);
    }
    if (!pipe)
        return Claim::SameFolder;
    const QDeadlineTimer deadline(2000);
    QByteArray received;
    if (writeAll(pipe.get(), kFolderRequest, nullptr, deadline)) {
        if (const auto answer = readLine(pipe.get(), received, 64 * 1024, nullptr, deadline)) {
            m_runningFolder = QString::fromUtf8(QByteArray::fromPercentEncoding(*answer));
            if (!sameFolder(m_runningFolder, m_folder))
                return Claim::OtherFolder;
        }
    }
    writeAll(pipe.get(), kRaiseRequest, nullptr, QDeadlineTimer(1000));
    ::FlushFileBuffers(pipe.get());
    return Claim::SameFolder;
}

#endif
