#include "SystemIdleTimer.h"

#include "platform/system/InputActivity.h"
#include "platform/system/LoginSession.h"

namespace {

int milliseconds(double seconds)
{
    return int(std::max(0.0, seconds) * 1000.0);
}

} // namespace

SystemIdleTimer::SystemIdleTimer(double timeInterval, std::shared_ptr<sys::InputActivity> input, const QDBusConnection& loginManagerBus,
                                 QObject* parent)
    : QObject(parent)
    , m_timeInterval(timeInterval)
    , m_input(input ? std::move(input) : sys::InputActivity::shared())
    , m_loginManagerBus(loginManagerBus)
{
    if (!m_input)
        error(QStringLiteral("Error accessing the idle time"));
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { m_idling ? checkIfStillIdle() : checkIdleStatus(); });
    m_continuingIdleTimer.setInterval(milliseconds(m_timeInterval));
    connect(&m_continuingIdleTimer, &QTimer::timeout, this, [this] {
        if (m_delegate)
            m_delegate->timerContinuesIdling(this);
    });
    m_idleTimer.start(milliseconds(m_timeInterval));
}

SystemIdleTimer::~SystemIdleTimer() = default;

quint32 SystemIdleTimer::systemIdleTime()
{
    const std::optional<quint64> idle = m_input ? m_input->idleMilliseconds() : std::nullopt;
    if (!idle) {
        log(QStringLiteral("Can't find idle time"));
        return 0;
    }
    return quint32(*idle / 1000);
}

void SystemIdleTimer::checkIdleStatus()
{
    const double remaining = m_timeInterval - double(systemIdleTime());
    if (remaining > 0) {
        m_idleTimer.start(milliseconds(remaining));
        return;
    }
    // A program that holds back idling keeps the machine awake.
    sys::askForIdleInhibitors(m_loginManagerBus, this, [this](std::optional<bool> inhibited) {
        if (inhibited && *inhibited)
            m_idleTimer.start(milliseconds(m_timeInterval));
        else
            beginIdling();
    });
}

void SystemIdleTimer::beginIdling()
{
    m_idling = true;
    if (m_delegate)
        m_delegate->timerBeginsIdling(this);
    m_idleTimer.start(1000);
    m_continuingIdleTimer.start();
}

void SystemIdleTimer::checkIfStillIdle()
{
    if (systemIdleTime() > 1) {
        m_idleTimer.start(1000);
        return;
    }
    m_idling = false;
    m_continuingIdleTimer.stop();
    if (m_delegate)
        m_delegate->timerFinishedIdling(this);
    m_idleTimer.start(milliseconds(m_timeInterval));
}

void SystemIdleTimer::dispose()
{
    m_idleTimer.stop();
    m_continuingIdleTimer.stop();
    m_delegate = nullptr;
}
