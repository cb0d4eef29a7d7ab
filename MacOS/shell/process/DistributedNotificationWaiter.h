#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace sys {
class DistributedNotificationCenter;
}

class DistributedNotificationWaiter;

class DistributedNotificationWaiterDelegate {
public:
    virtual ~DistributedNotificationWaiterDelegate() = default;
    virtual void distributedNotificationWaiterTimedOut(DistributedNotificationWaiter* waiter) = 0;
    virtual void distributedNotificationWaiterReceivedAnswer(DistributedNotificationWaiter* waiter) = 0;
    virtual void distributedNotificationWaiterIntermediateAnswer(DistributedNotificationWaiter* waiter) = 0;
};

// Sends a request to the other program as a distributed notification and waits, on the run
// loop, for its answer: a final answer, or an intermediate one after which the final answer
// is awaited without limit. The delegate hears how it ended.
class DistributedNotificationWaiter : public QObject {
    Q_OBJECT
public:
    // Without an intermediate name only the final answer counts.
    DistributedNotificationWaiter(QString requestName, QString intermediateName, QString responseName, double timeoutSeconds,
                                  DistributedNotificationWaiterDelegate* delegate, bool sendImmediately,
                                  sys::DistributedNotificationCenter* center = nullptr, QObject* parent = nullptr);
    ~DistributedNotificationWaiter() override;

    void sendRequest();
    void dispose();

    bool isObserving() const { return m_observing; }
    bool isTimerPending() const { return m_timeoutTimer.isActive(); }

    void receivedResponse();
    void intermediateResponse();
    void timeout();

private:
    const QString m_requestName;
    const QString m_intermediateName;
    const QString m_responseName;
    sys::DistributedNotificationCenter& m_nc;
    DistributedNotificationWaiterDelegate* m_delegate;
    QTimer m_timeoutTimer;
    bool m_observing = false;
};
