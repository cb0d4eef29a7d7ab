#include "NotificationWaiter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace sys {

NotificationWaiter::NotificationWaiter(QString name, const void* object, foundation::NotificationCenter& center)
    : m_name(std::move(name))
    , m_object(object)
    , m_center(center)
{
}

NotificationWaiter::~NotificationWaiter()
{
    m_center.removeObserver(this);
}

void NotificationWaiter::notificationReceived(const foundation::Notification& notification)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_notification)
            m_notification = notification;
    }
    QMetaObject::invokeMethod(&m_wakeContext, [] {}, Qt::QueuedConnection);
}

std::optional<foundation::Notification> NotificationWaiter::waitForNotification(double seconds)
{
    {
        QMutexLocker locker(&m_mutex);
        m_notification.reset();
    }
    m_center.addObserverKey(this, m_name, m_object, [this](const foundation::Notification& n) { notificationReceived(n); });

    const bool limited = seconds > 0;
    const QDeadlineTimer deadline(limited ? static_cast<qint64>(std::ceil(seconds * 1000.0)) : -1, Qt::PreciseTimer);
    QTimer wakeAtDeadline;
    wakeAtDeadline.setSingleShot(true);
    wakeAtDeadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wakeAtDeadline, &QTimer::timeout, &m_wakeContext, [] {});

    QEventLoop loop;
    for (;;) {
        {
            QMutexLocker locker(&m_mutex);
            if (m_notification)
                break;
        }
        if (limited) {
            if (deadline.hasExpired())
                break;
            wakeAtDeadline.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    m_center.removeObserver(this);
    QMutexLocker locker(&m_mutex);
    return m_notification;
}

std::optional<foundation::Notification> NotificationWaiter::waitForNotification(const QString& name, const void* object,
                                                                               foundation::NotificationCenter& center, double seconds)
{
    NotificationWaiter waiter(name, object, center);
    return waiter.waitForNotification(seconds);
}

} // namespace sys
