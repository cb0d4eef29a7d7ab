#pragma once

#include <QSemaphore>

namespace testsupport {

// Holds a worker thread inside its work until the test lets it go.
class Gate {
public:
    // On the worker: tells the test it has arrived and waits to be let go.
    void enterAndWait()
    {
        m_entered.release();
        m_open.acquire();
    }
    // On the test: true once the worker has arrived (false after a generous time).
    bool waitUntilEntered() { return m_entered.tryAcquire(1, 10000); }
    void open() { m_open.release(); }

private:
    QSemaphore m_entered;
    QSemaphore m_open;
};

} // namespace testsupport
