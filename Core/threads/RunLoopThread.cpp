#include "RunLoopThread.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {

// Released when the last copy of the work that holds it goes, whether that work ran or was
// dropped with the loop's pending events, so that a waiting caller never waits for ever.
class CompletionSignal {
public:
    explicit CompletionSignal(std::shared_ptr<QSemaphore> semaphore) : m_semaphore(std::move(semaphore)) {}
    ~CompletionSignal() { m_semaphore->release(); }
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;

private:
    std::shared_ptr<QSemaphore> m_semaphore;
};

} // namespace

class RunLoopThread::Loop final : public QThread {
public:
    Loop() { setObjectName(QStringLiteral("RunLoopThread")); }

    // Posts the work to the loop's receiver. Under the lock, so the receiver cannot go meanwhile.
    bool post(std::function<void()> work)
    {
        const QMutexLocker locker(&m_receiverMutex);
        if (!m_receiver)
            return false;
        QMetaObject::invokeMethod(m_receiver, [this, work = std::move(work)]() {
            if (!m_shouldStop)
                work();
        }, Qt::QueuedConnection);
        return true;
    }

    void waitUntilServing() { m_serving.acquire(); }

    // Touched on the thread only.
    bool m_shouldStop = false;
    QHash<QString, QVariant> m_table;
    std::atomic<bool> m_stopped{false};

protected:
    void run() override
    {
        {
            QObject receiver;
            {
                const QMutexLocker locker(&m_receiverMutex);
                m_receiver = &receiver;
            }
            m_serving.release();
            exec();
            const QMutexLocker locker(&m_receiverMutex);
            m_receiver = nullptr;
            m_stopped = true;
            // The receiver goes at the end of this block and takes the work still queued with it.
        }
        m_table.clear();
    }

private:
    QMutex m_receiverMutex;
    QObject* m_receiver = nullptr;
    QSemaphore m_serving;
};

RunLoopThread::RunLoopThread() : m_loop(std::make_unique<Loop>()) {}

std::shared_ptr<RunLoopThread> RunLoopThread::threadWithRunLoop()
{
    std::shared_ptr<RunLoopThread> thread(new RunLoopThread());
    thread->m_loop->start();
    thread->m_loop->waitUntilServing();
    return thread;
}

RunLoopThread::~RunLoopThread()
{
    stopLoop();
    if (!isCurrentThread()) {
        m_loop->wait();
        return;
    }
    // The last owner let go on the thread itself: it cannot wait for its own end, so the thread
    // object deletes itself once the thread has finished.
    Loop* loop = m_loop.release();
    QObject::connect(loop, &QThread::finished, loop, &QObject::deleteLater);
}

bool RunLoopThread::perform(std::function<void()> work)
{
    return m_loop->post(std::move(work));
}

bool RunLoopThread::performAndWait(const std::function<void()>& work)
{
    if (isCurrentThread()) {
        if (m_loop->m_shouldStop)
            return false;
        work();
        return true;
    }
    auto semaphore = std::make_shared<QSemaphore>();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto completion = std::make_shared<CompletionSignal>(semaphore);
    const bool posted = m_loop->post([work, ran, completion]() {
        work();
        *ran = true;
    });
    completion.reset();
    if (!posted)
        return false;
    semaphore->acquire();
    return *ran;
}

void RunLoopThread::stopLoop()
{
    // Long work under way that asks for it (QThread::isInterruptionRequested) ends early.
    m_loop->requestInterruption();
    if (isCurrentThread()) {
        internalStopLoop();
        return;
    }
    perform([this]() { internalStopLoop(); });
}

void RunLoopThread::internalStopLoop()
{
    m_loop->m_shouldStop = true;
    m_loop->exit();
}

QVariant RunLoopThread::objectForKey(const QString& key)
{
    QVariant object;
    performAndWait([this, &key, &object]() { object = m_loop->m_table.value(key); });
    return object;
}

void RunLoopThread::setObject(const QVariant& object, const QString& key)
{
    performAndWait([this, &key, &object]() {
        if (object.isValid())
            m_loop->m_table.insert(key, object);
        else
            m_loop->m_table.remove(key);
    });
}

bool RunLoopThread::isStopped() const
{
    return m_loop->m_stopped;
}

void RunLoopThread::waitForExit() const
{
    if (!isCurrentThread())
        m_loop->wait();
}

bool RunLoopThread::isCurrentThread() const
{
    return QThread::currentThread() == m_loop.get();
}

QThread* RunLoopThread::thread() const
{
    return m_loop.get();
}
