#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <memory>

namespace sys {
class InputActivity;
}

class SystemIdleTimer;

// Whoever wants to hear when the machine idles; each call is optional.
class SystemIdleTimerDelegate {
public:
    virtual ~SystemIdleTimerDelegate() = default;
    virtual void timerBeginsIdling(SystemIdleTimer*) {}
    virtual void timerContinuesIdling(SystemIdleTimer*) {}
    virtual void timerFinishedIdling(SystemIdleTimer*) {}
};

// Tells a delegate when the machine has been idle for a set time, every such time while it
// stays idle, and when it is used again. A program that holds back idling or sleep (a video
// player) keeps the machine from counting as idle. Main thread.
class SystemIdleTimer : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    // The desktop's input and the login manager's inhibitors unless others are given.
    explicit SystemIdleTimer(double timeInterval, std::shared_ptr<sys::InputActivity> input = {},
                             const QDBusConnection& loginManagerBus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~SystemIdleTimer() override;

    SystemIdleTimerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SystemIdleTimerDelegate* delegate) { m_delegate = delegate; }

    // Whole seconds since the last input; 0 when unknown.
    quint32 systemIdleTime();
    void checkIdleStatus();
    void checkIfStillIdle();
    bool isIdling() const { return m_idling; }

    void dispose() override;

private:
    void beginIdling();

    double m_timeInterval;
    std::shared_ptr<sys::InputActivity> m_input;
    QDBusConnection m_loginManagerBus;
    SystemIdleTimerDelegate* m_delegate = nullptr;
    QTimer m_idleTimer;
    QTimer m_continuingIdleTimer;
    bool m_idling = false;
};
