#pragma once

#include <QThread>

#include <functional>
#include <memory>

// The thread of one query: its own event loop, serving the work handed to it in the order
// handed. Stopped once; work handed afterwards is never run.
class QueryThread {
public:
    QueryThread();
    // Stops the loop and waits for the thread.
    ~QueryThread();

    QueryThread(const QueryThread&) = delete;
    QueryThread& operator=(const QueryThread&) = delete;

    // Hands work to the thread without waiting; false once the thread has been stopped.
    bool perform(std::function<void()> work);
    // Runs the last work on the thread after everything handed before, ends the loop and
    // waits until the thread has finished. Not to be called on the thread itself.
    void stopLoop(std::function<void()> lastWork = {});

    bool isStopped() const { return m_stopped; }
    bool isCurrentThread() const { return QThread::currentThread() == &m_thread; }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    bool m_stopped = false;
};
