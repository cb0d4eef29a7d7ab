#include "KSAutoreleasePoolManager.h"

KSAutoreleasePoolManager::KSAutoreleasePoolManager(std::int32_t drainingThreshold)
    : m_drainingThreshold(drainingThreshold)
    , m_autoreleasePool(std::make_unique<foundation::AutoreleasePool>())
{
}

void KSAutoreleasePoolManager::increaseCurrentThreshold()
{
    ++m_currentThreshold;
    if (m_currentThreshold < m_drainingThreshold)
        return;
    m_currentThreshold = 0;
    // The old pool ends before the new one is made, so the new one takes its place as the
    // innermost pool.
    m_autoreleasePool.reset();
    m_autoreleasePool = std::make_unique<foundation::AutoreleasePool>();
}
