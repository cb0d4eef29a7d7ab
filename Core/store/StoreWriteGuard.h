#pragma once

#include "platform/foundation/Error.h"

#include <mutex>
#include <optional>

// Whether the store file may still be written: never again once damage was found in it, so
// that writing on cannot spread the damage. Asked by every write of the store's contexts, on
// their threads.
class StoreWriteGuard {
public:
    // From now on every write is refused with the reason.
    void refuse(const foundation::Error& reason);
    bool isRefusing() const;

    // False with the reason when the write must not happen.
    bool allowsWrite(foundation::Error* reason) const;

private:
    mutable std::mutex m_mutex;
    std::optional<foundation::Error> m_refusal;
};
