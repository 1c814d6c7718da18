#pragma once
// Tells the editors when a slot load begins and when one has completed, so that
// a command that writes slot files waits for a complete load; and when an editor has
// changed a record of the slot, so that what is shown of the whole slot (the room of a
// base, the warnings) follows every edit.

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

    // Called by an editor after it stored into the slot's tables.
    void noteEdit()
    {
        if (m_batch > 0)
            m_batchEdited = true;
        else
            emit edited();
    }
    // Edits made while one lives are told once, when the last one ends (a command that
    // changes many records at once).
    class Batch {
    public:
        explicit Batch(SlotEvents &events) : m_events(events) { ++m_events.m_batch; }
        ~Batch()
        {
            if (--m_events.m_batch == 0 && m_events.m_batchEdited) {
                m_events.m_batchEdited = false;
                emit m_events.edited();
            }
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SlotEvents &m_events;
    };

signals:
    void loadStarted();
    void loadCompleted();
    void edited();

private:
    bool m_complete = false;
    int m_batch = 0;
    bool m_batchEdited = false;
};
