#pragma once
// Keeps one copy of the program running per user. The first copy holds a lock
// file and listens on a local socket that only the same user can reach, both in
// a folder that belongs to the user and that no one else can write to (the
// runtime folder, or a private folder of the program's own in the temporary
// folder). A later copy asks the running one which game folder it edits: for the
// same folder it asks it to come to the front, for another it is told which.
// Where no such folder can be had, every copy runs without the guard.

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSocketNotifier;
class QWidget;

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
    // The folder of the lock and the socket; empty when none private to the user could be had.
    const QString &lockFolder() const { return m_lockFolder; }

signals:
    void raiseRequested();

private:
    class Request;
    void acceptConnection();
    void answer(Request *request);
    Claim askRunningCopy();

    QString m_folder;
    QString m_lockFolder;
    QString m_lockPath;
    QString m_socketPath;
    QString m_runningFolder;
    std::unique_ptr<QLockFile> m_lock;
    int m_listening = -1; // the socket later copies connect to, while this copy is the first
    QSocketNotifier *m_listeningNotifier = nullptr;
};

// The text that tells a later copy which game folder the running copy edits.
QString otherFolderMessage(const QString &runningFolder);

// What the program does with the guard at start: true when this copy goes on to
// open its window. A copy for another game folder than the running one's shows
// which folder that is, in an error box, before it ends.
bool claimOrTell(SingleInstance &guard, QWidget *parent = nullptr);
