#pragma once
// Keeps one copy of the program running per user. The first copy holds a lock
// file and listens on a local socket that only the same user can reach; a later
// copy asks it to come to the front and ends.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy, which then listens for requests. A later copy sends
    // its request to the running one and gets false.
    bool claim();

signals:
    void raiseRequested();

private:
    void acceptConnection();
    bool sendRaiseRequest();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
