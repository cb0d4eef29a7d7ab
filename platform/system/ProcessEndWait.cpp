#include "ProcessEndWait.h"

#include "PollingWait.h"
#include "ProcessList.h"

namespace sys {

ProcessEndWait* ProcessEndWait::start(QList<qint64> pids, std::chrono::milliseconds timeout, QObject* context, Done done)
{
    return new ProcessEndWait(std::move(pids), timeout, context, std::move(done));
}

ProcessEndWait::ProcessEndWait(QList<qint64> pids, std::chrono::milliseconds timeout, QObject* context, Done done)
    : QObject(context)
    , m_pids(std::move(pids))
    , m_done(std::move(done))
    , m_checksLeft(PollingWait::checksWithin(std::chrono::duration<double>(timeout).count()))
{
    m_timer.setInterval(PollingWait::checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &ProcessEndWait::check);
    // The first look, too, comes from the event loop.
    QTimer::singleShot(0, this, &ProcessEndWait::check);
}

QList<qint64> ProcessEndWait::running() const
{
    QList<qint64> left;
    for (const qint64 pid : m_pids) {
        if (ProcessList::isProcessRunningWithId(pid))
            left.append(pid);
    }
    return left;
}

void ProcessEndWait::check()
{
    const QList<qint64> left = running();
    if (!left.isEmpty() && m_checksLeft-- > 0) {
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    m_timer.stop();
    // The call-back comes on a turn of its own, where it may do anything (even delete the
    // context): this object's slot is not running then.
    if (m_done && parent())
        QMetaObject::invokeMethod(parent(), [done = std::move(m_done), left] { done(left); }, Qt::QueuedConnection);
    deleteLater();
}

} // namespace sys
