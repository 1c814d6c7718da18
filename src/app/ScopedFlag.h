#pragma once
// A flag raised for the life of a scope and put back as it was when the scope ends,
// also when an exception leaves it.

class ScopedFlag {
public:
    explicit ScopedFlag(bool &flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = m_before; }
    ScopedFlag(const ScopedFlag &) = delete;
    ScopedFlag &operator=(const ScopedFlag &) = delete;

private:
    bool &m_flag;
    bool m_before;
};

// Held while a show routine fills controls from a record: the change handlers that the
// filling fires see LoadingFlag and store nothing.
using LoadingGuard = ScopedFlag;
