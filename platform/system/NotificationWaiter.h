#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

namespace sys {

// Waits for one in-process notification while the calling thread keeps serving its events.
class NotificationWaiter {
public:
    NotificationWaiter(QString name, const void* object, foundation::NotificationCenter& center);
    ~NotificationWaiter();

    NotificationWaiter(const NotificationWaiter&) = delete;
    NotificationWaiter& operator=(const NotificationWaiter&) = delete;

    // The notification, or nothing when none came in time; no limit for 0 seconds or less.
    // The time is looked at after each pass of the event loop.
    std::optional<foundation::Notification> waitForNotification(double seconds);

    static std::optional<foundation::Notification> waitForNotification(const QString& name, const void* object,
                                                                       foundation::NotificationCenter& center, double seconds);

private:
    void notificationReceived(const foundation::Notification& notification);

    const QString m_name;
    const void* const m_object;
    foundation::NotificationCenter& m_center;
    // Lives on the waiting thread; a notification posted on another thread wakes it through this.
    QObject m_wakeContext;
    QMutex m_mutex;
    std::optional<foundation::Notification> m_notification;
};

} // namespace sys
