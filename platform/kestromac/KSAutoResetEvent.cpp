#include "KSAutoResetEvent.h"

#include <chrono>

KSAutoResetEvent::KSAutoResetEvent(bool signalled)
    : m_signalled(signalled)
{
}

void KSAutoResetEvent::set()
{
    {
        const std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_signal.notify_one();
}

void KSAutoResetEvent::reset()
{
    const std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool KSAutoResetEvent::wait(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    const auto signalled = [this] { return m_signalled; };
    if (milliseconds < 0)
        m_signal.wait(lock, signalled);
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return false;
    m_signalled = false;
    return true;
}
