#include "QueryThread.h"

QueryThread::QueryThread()
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("query"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

QueryThread::~QueryThread()
{
    stopLoop();
}

bool QueryThread::perform(std::function<void()> work)
{
    if (m_stopped)
        return false;
    return QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

void QueryThread::stopLoop(std::function<void()> lastWork)
{
    if (m_stopped)
        return;
    Q_ASSERT(!isCurrentThread());
    m_stopped = true;
    QMetaObject::invokeMethod(
        m_context.get(),
        [lastWork = std::move(lastWork)] {
            if (lastWork)
                lastWork();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    // The thread has finished: its objects may go from here.
    m_context.reset();
}
