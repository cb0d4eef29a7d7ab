#pragma once

#include "platform/foundation/AutoreleasePool.h"

#include <cstdint>
#include <memory>

// Recycles an autorelease pool after a number of work units, so that a long loop lets go of
// its deferred objects now and then. Made, used and destroyed on one thread, inside the pools
// that were there when it was made.
class KSAutoreleasePoolManager {
public:
    explicit KSAutoreleasePoolManager(std::int32_t drainingThreshold);

    // Counts one work unit; at the threshold the pool is replaced by a new one, and with that
    // its deferred objects are let go. A threshold of 0 or 1 recycles on every call.
    void increaseCurrentThreshold();

    std::int32_t drainingThreshold() const { return m_drainingThreshold; }
    std::int32_t currentThreshold() const { return m_currentThreshold; }
    foundation::AutoreleasePool& autoreleasePool() const { return *m_autoreleasePool; }

private:
    std::int32_t m_drainingThreshold;
    std::int32_t m_currentThreshold = 0;
    std::unique_ptr<foundation::AutoreleasePool> m_autoreleasePool;
};
