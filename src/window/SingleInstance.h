#pragma once
// Keeps one copy of the program running per user. A later copy asks the running one
// which game folder it edits: for the same folder it asks it to come to the front,
// for another it is told which. How the copies find each other is the system's
// (SingleInstancePosix.cpp, SingleInstanceWindows.cpp; the build compiles both, each
// only on its own system):
// - on POSIX systems the first copy holds a lock file and listens on a local socket
//   that only the same user can reach, both in a folder that belongs to the user and
//   that no one else can write to (the runtime folder, or a private folder of the
//   program's own in the temporary folder). Where no such folder can be had, every
//   copy runs without the guard.
// - on Windows the first copy holds a named mutex of the user's sign-in session and
//   listens on a named pipe that only the same user can open, both named by the user's
//   security identifier.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSocketNotifier;
class QWidget;

namespace singleinstance {
// The requests a later copy sends, one line each: which folder is edited, and come to the front.
inline const QByteArray kFolderRequest = QByteArrayLiteral("folder?\n");
inline const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A request is short; a longer line is no request of ours.
inline constexpr qint64 kLongestRequest = 64;
} // namespace singleinstance

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` is the game folder this copy edits, told to later copies.
    SingleInstance(const QString &key, const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,       // no other copy runs: this one listens for requests
        Unguarded,   // no private folder for the lock: this copy runs without the guard
        SameFolder,  // a copy runs for the same game folder and was asked to come to the front
        OtherFolder, // a copy runs for another game folder (runningFolder())
    };
    Claim claim();

    // The game folder of the running copy, once claim() found one.
    const QString &runningFolder() const { return m_runningFolder; }
    // The folder of the lock and the socket; empty when none private to the user could be had
    // (on Windows, the name of the pipe).
    const QString &lockFolder() const { return m_lockFolder; }

signals:
    void raiseRequested();

private:
    Claim askRunningCopy();

    QString m_folder;
    QString m_lockFolder;
    QString m_runningFolder;
#ifdef _WIN32
    class Listener;
    QString m_mutexName;
    void *m_mutex = nullptr; // the named mutex, while this copy holds it
    std::unique_ptr<Listener> m_listener;
#else
    class Request;
    void acceptConnection();
    void answer(Request *request);

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    int m_listening = -1; // the socket later copies connect to, while this copy is the first
    QSocketNotifier *m_listeningNotifier = nullptr;
#endif
};

// The text that tells a later copy which game folder the running copy edits.
QString otherFolderMessage(const QString &runningFolder);

// What the program does with the guard at start: true when this copy goes on to
// open its window. A copy for another game folder than the running one's shows
// which folder that is, in an error box, before it ends.
bool claimOrTell(SingleInstance &guard, QWidget *parent = nullptr);
