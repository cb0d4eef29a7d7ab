#pragma once

#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>

// Hands work from other threads to the thread that opened the channel, in the order handed,
// while it is open: closing it drops what is still on its way, so that the results of work
// that was given up never arrive. Open and close on the receiving thread; deliver from any.
class DeliveryChannel {
public:
    DeliveryChannel();
    ~DeliveryChannel();

    DeliveryChannel(const DeliveryChannel&) = delete;
    DeliveryChannel& operator=(const DeliveryChannel&) = delete;

    // Opens it afresh: what was on its way before is dropped.
    void open();
    void close();
    bool isOpen() const;

    // False when the channel is closed.
    bool deliver(std::function<void()> work);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QObject> m_receiver;
};
