#include "StoreWriteGuard.h"

#include "platform/objectstore/StoreCheck.h"

void StoreWriteGuard::holdUntilChecked(std::shared_ptr<store::StoreCheck> check)
{
    std::lock_guard lock(m_mutex);
    m_check = std::move(check);
}

void StoreWriteGuard::refuse(const foundation::Error& reason)
{
    std::lock_guard lock(m_mutex);
    if (!m_refusal)
        m_refusal = reason;
}

bool StoreWriteGuard::isRefusing() const
{
    std::lock_guard lock(m_mutex);
    return m_refusal.has_value();
}

bool StoreWriteGuard::allowsWrite(foundation::Error* reason)
{
    std::shared_ptr<store::StoreCheck> check;
    {
        std::lock_guard lock(m_mutex);
        check = m_check;
    }
    // Rarely waited for: the check ends soon after the store opened, mostly before any save.
    // What it found is in place when the wait ends.
    if (check)
        check->wait();
    std::lock_guard lock(m_mutex);
    if (check && m_check == check)
        m_check.reset();
    if (!m_refusal)
        return true;
    if (reason)
        *reason = *m_refusal;
    return false;
}
