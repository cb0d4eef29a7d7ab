#include "KSThread.h"

#include "kit/KitLog.h"

#include "platform/foundation/AutoreleasePool.h"

KSThread::KSThread(Operation operation)
    : m_operation(std::move(operation))
{
    pthread_attr_init(&m_attributes);
    pthread_attr_setdetachstate(&m_attributes, PTHREAD_CREATE_JOINABLE);
}

KSThread::~KSThread()
{
    // The last reference may go on the thread itself, when the owner let go before the end:
    // then nobody joins it, and it is left to end on its own.
    if (m_threadMade && !m_joined) {
        if (pthread_equal(pthread_self(), m_thread))
            pthread_detach(m_thread);
        else
            pthread_join(m_thread, nullptr);
    }
    pthread_attr_destroy(&m_attributes);
}

std::shared_ptr<KSThread> KSThread::create()
{
    return makeShared<KSThread>(Operation());
}

std::shared_ptr<KSThread> KSThread::create(Operation operation)
{
    return makeShared<KSThread>(std::move(operation));
}

std::shared_ptr<KSThread> KSThread::startNewThread(Operation operation)
{
    auto thread = create(std::move(operation));
    thread->start();
    return thread;
}

int KSThread::createThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*), void* argument)
{
    return pthread_create(thread, attributes, body, argument);
}

void KSThread::start()
{
    if (m_startCalled)
        return;
    m_startCalled = true;
    // The thread holds the object until its body has ended.
    auto self = std::make_unique<std::shared_ptr<KSThread>>(shared_from_this());
    m_running.store(true, std::memory_order_release);
    const int result = createThread(&m_thread, &m_attributes, &KSThread::threadFunction, self.get());
    if (result != 0) {
        m_running.store(false, std::memory_order_release);
        qCWarning(lcKit, "ERROR; return code from pthread_create() is %d", result);
        return;
    }
    m_threadMade = true;
    self.release();
}

void* KSThread::threadFunction(void* argument)
{
    std::unique_ptr<std::shared_ptr<KSThread>> self(static_cast<std::shared_ptr<KSThread>*>(argument));
    {
        foundation::AutoreleasePool pool;
        (*self)->run();
    }
    return nullptr;
}

void KSThread::run()
{
    if (m_operation)
        m_operation();
    m_running.store(false, std::memory_order_release);
}

void KSThread::join()
{
    if (!m_threadMade || m_joined || pthread_equal(pthread_self(), m_thread))
        return;
    pthread_join(m_thread, nullptr);
    m_joined = true;
}
