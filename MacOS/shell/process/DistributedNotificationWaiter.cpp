#include "DistributedNotificationWaiter.h"

#include "platform/system/DistributedNotificationCenter.h"

#include <cmath>

DistributedNotificationWaiter::DistributedNotificationWaiter(QString requestName, QString intermediateName, QString responseName,
                                                             double timeoutSeconds, DistributedNotificationWaiterDelegate* delegate,
                                                             bool sendImmediately, sys::DistributedNotificationCenter* center, QObject* parent)
    : QObject(parent)
    , m_requestName(std::move(requestName))
    , m_intermediateName(std::move(intermediateName))
    , m_responseName(std::move(responseName))
    , m_nc(center ? *center : sys::DistributedNotificationCenter::defaultCenter())
    , m_delegate(delegate)
{
    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setInterval(static_cast<int>(std::llround(std::max(0.0, timeoutSeconds) * 1000.0)));
    connect(&m_timeoutTimer, &QTimer::timeout, this, &DistributedNotificationWaiter::timeout);
    if (sendImmediately)
        sendRequest();
}

DistributedNotificationWaiter::~DistributedNotificationWaiter()
{
    dispose();
}

void DistributedNotificationWaiter::sendRequest()
{
    m_observing = true;
    m_nc.addObserver(this, m_responseName, [this](const sys::DistributedNotification&) { receivedResponse(); });
    if (!m_intermediateName.isEmpty())
        m_nc.addObserver(this, m_intermediateName, [this](const sys::DistributedNotification&) { intermediateResponse(); });
    m_timeoutTimer.start();
    m_nc.post(m_requestName);
}

void DistributedNotificationWaiter::receivedResponse()
{
    m_timeoutTimer.stop();
    if (m_delegate)
        m_delegate->distributedNotificationWaiterReceivedAnswer(this);
}

void DistributedNotificationWaiter::intermediateResponse()
{
    m_timeoutTimer.stop();
    if (m_delegate)
        m_delegate->distributedNotificationWaiterIntermediateAnswer(this);
}

void DistributedNotificationWaiter::timeout()
{
    if (m_delegate)
        m_delegate->distributedNotificationWaiterTimedOut(this);
}

void DistributedNotificationWaiter::dispose()
{
    if (m_observing) {
        m_nc.removeObserver(this);
        m_observing = false;
    }
    m_timeoutTimer.stop();
}
