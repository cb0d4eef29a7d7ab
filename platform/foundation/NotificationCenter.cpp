#include "NotificationCenter.h"

#include <QMutexLocker>

#include <algorithm>

namespace foundation {

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    for (const auto& connection : std::as_const(m_destroyWatches))
        disconnect(connection);
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const QObject* observer, const QString& name, const void* sender, Handler handler)
{
    {
        QMutexLocker lock(&m_mutex);
        if (observer && !m_destroyWatches.contains(observer)) {
            m_destroyWatches.insert(observer,
                connect(observer, &QObject::destroyed, this, [this, observer] { removeObserver(observer); }, Qt::DirectConnection));
        }
    }
    add(observer, name, sender, std::move(handler));
}

void NotificationCenter::addObserverKey(const void* observerKey, const QString& name, const void* sender, Handler handler)
{
    add(observerKey, name, sender, std::move(handler));
}

void NotificationCenter::add(const void* observer, const QString& name, const void* sender, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_registrations.push_back({observer, name, sender, std::move(handler), std::make_shared<std::atomic<bool>>(true)});
}

void NotificationCenter::removeObserver(const void* observer)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_registrations, [observer](Registration& r) {
        if (r.observer != observer)
            return false;
        *r.active = false;
        return true;
    });
    const auto watch = m_destroyWatches.find(static_cast<const QObject*>(observer));
    if (watch != m_destroyWatches.end()) {
        disconnect(*watch);
        m_destroyWatches.erase(watch);
    }
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const void* sender)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_registrations, [&](Registration& r) {
        const bool matches = r.observer == observer && (name.isNull() || r.name == name) && (!sender || r.sender == sender);
        if (matches)
            *r.active = false;
        return matches;
    });
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification)
{
    // Handlers run outside the lock so that they may post, add and remove; one removed
    // during this delivery is not called any more.
    std::vector<std::pair<Handler, std::shared_ptr<std::atomic<bool>>>> receivers;
    {
        QMutexLocker lock(&m_mutex);
        for (const Registration& r : m_registrations) {
            if ((r.name.isNull() || r.name == notification.name) && (!r.sender || r.sender == notification.object))
                receivers.emplace_back(r.handler, r.active);
        }
    }
    for (const auto& [handler, active] : receivers) {
        if (*active)
            handler(notification);
    }
}

int NotificationCenter::observerCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_registrations.size());
}

} // namespace foundation
