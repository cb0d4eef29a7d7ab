#include "SystemClockWatcher.h"

#include "platform/foundation/PlatformLog.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace sys {
namespace {

// The timer never fires in practice; when it does, it is armed again.
constexpr time_t armedAhead = time_t(10) * 365 * 24 * 60 * 60;

} // namespace

SystemClockWatcher::SystemClockWatcher(QObject* parent)
    : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(foundation::lcPlatform, "cannot watch the system clock: %s", std::strerror(errno));
        return;
    }
    if (!arm()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemClockWatcher::timerReadable);
}

SystemClockWatcher::~SystemClockWatcher()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SystemClockWatcher::arm()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec timer{};
    timer.it_value.tv_sec = now.tv_sec + armedAhead;
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &timer, nullptr) != 0) {
        qCWarning(foundation::lcPlatform, "cannot arm the system clock watch: %s", std::strerror(errno));
        return false;
    }
    return true;
}

void SystemClockWatcher::timerReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t bytes = ::read(m_fd, &expirations, sizeof expirations);
    if (bytes < 0 && errno == EAGAIN)
        return;
    const bool clockWasSet = bytes < 0 && errno == ECANCELED;
    // A cancelled or expired timer must be armed again to keep watching.
    if (!arm()) {
        m_notifier->setEnabled(false);
    }
    if (clockWasSet)
        Q_EMIT clockChanged();
}

} // namespace sys
