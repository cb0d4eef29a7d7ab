#include "DeliveryChannel.h"

DeliveryChannel::DeliveryChannel() = default;

DeliveryChannel::~DeliveryChannel()
{
    close();
}

void DeliveryChannel::open()
{
    // Events still queued for the old receiver go with it.
    auto receiver = std::make_unique<QObject>();
    const QMutexLocker lock(&m_mutex);
    m_receiver = std::move(receiver);
}

void DeliveryChannel::close()
{
    std::unique_ptr<QObject> old;
    {
        const QMutexLocker lock(&m_mutex);
        old = std::move(m_receiver);
    }
}

bool DeliveryChannel::isOpen() const
{
    const QMutexLocker lock(&m_mutex);
    return m_receiver != nullptr;
}

bool DeliveryChannel::deliver(std::function<void()> work)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_receiver)
        return false;
    QMetaObject::invokeMethod(m_receiver.get(), std::move(work), Qt::QueuedConnection);
    return true;
}
