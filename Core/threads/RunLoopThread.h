#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QThread;

// A thread that runs its own event loop until it is told to stop, and serves work handed to it
// by other threads in the order handed. It keeps a small table of named objects that only the
// thread itself touches; other threads read and write it by a synchronous hop to the thread.
//
// A thread is stopped once and cannot be restarted. Once its loop has ended, work handed to it
// is never run, and hops that would wait for it return at once.
class RunLoopThread final {
public:
    // Makes a thread, starts its loop and returns once the loop serves work.
    static std::shared_ptr<RunLoopThread> threadWithRunLoop();

    // Stops the loop and, from another thread, waits until the thread has ended.
    ~RunLoopThread();

    RunLoopThread(const RunLoopThread&) = delete;
    RunLoopThread& operator=(const RunLoopThread&) = delete;

    // Hands work to the thread without waiting. False when the thread no longer serves work.
    bool perform(std::function<void()> work);

    // Runs the work on the thread and waits for it; on the thread itself it runs at once.
    // False when the work was not run because the loop has ended or was asked to stop.
    bool performAndWait(const std::function<void()>& work);

    // Asks the loop to stop: at once on the thread itself, otherwise after the work handed
    // before this call. Work handed afterwards is never run. Work under way is asked to end
    // early: it sees QThread::isInterruptionRequested().
    void stopLoop();

    // The object stored under the key, or an invalid value.
    QVariant objectForKey(const QString& key);

    // Stores the object under the key; an invalid object removes the key.
    void setObject(const QVariant& object, const QString& key);

    // True once the loop has ended.
    bool isStopped() const;

    // Waits, from another thread, until the loop has ended and the thread has finished.
    void waitForExit() const;

    bool isCurrentThread() const;
    QThread* thread() const;

private:
    class Loop;

    RunLoopThread();

    void internalStopLoop();

    std::unique_ptr<Loop> m_loop;
};
