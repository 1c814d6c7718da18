#pragma once
// Tells the editors when a slot load begins and when one has completed, so that
// a command that writes slot files waits for a complete load.

#include <QObject>

class SlotEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True between a completed load and the start of the next one.
    bool complete() const { return m_complete; }
    void begin()
    {
        m_complete = false;
        emit loadStarted();
    }
    void finish()
    {
        m_complete = true;
        emit loadCompleted();
    }

signals:
    void loadStarted();
    void loadCompleted();

private:
    bool m_complete = false;
};
