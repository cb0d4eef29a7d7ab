#pragma once

#include "platform/foundation/Error.h"

#include <memory>
#include <mutex>
#include <optional>

namespace store {
class StoreCheck;
}

// Whether the store file may be written: not before the check of its pages has passed, never
// again once damage was found. Asked by every write of the store's contexts, on their threads.
class StoreWriteGuard {
public:
    // Writes wait until the check has ended; its owner refuses them when it found damage.
    void holdUntilChecked(std::shared_ptr<store::StoreCheck> check);
    // From now on every write is refused with the reason.
    void refuse(const foundation::Error& reason);
    bool isRefusing() const;

    // Waits for a running check; false with the reason when the write must not happen.
    bool allowsWrite(foundation::Error* reason);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<store::StoreCheck> m_check;
    std::optional<foundation::Error> m_refusal;
};
