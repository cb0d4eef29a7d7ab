#pragma once

#include <condition_variable>
#include <mutex>

// An event that wakes one waiting thread and resets itself. A set() while nobody waits keeps
// the event signalled until the next wait() takes the signal; several set() calls before a
// wait() count as one.
class KSAutoResetEvent {
public:
    explicit KSAutoResetEvent(bool signalled = false);

    KSAutoResetEvent(const KSAutoResetEvent&) = delete;
    KSAutoResetEvent& operator=(const KSAutoResetEvent&) = delete;

    void set();
    void reset();
    // Waits until the event is signalled or the time-out has passed. True, and the signal is
    // consumed, when the event was signalled; false after the time-out. A negative time-out
    // waits without end.
    bool wait(int milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_signalled;
};
