#include "StoreWriteGuard.h"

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

bool StoreWriteGuard::allowsWrite(foundation::Error* reason) const
{
    std::lock_guard lock(m_mutex);
    if (!m_refusal)
        return true;
    if (reason)
        *reason = *m_refusal;
    return false;
}
