#pragma once

namespace foundation {

// An object that ends what it registered with the outside world (observers, timers, view
// trees) at a known moment rather than whenever it happens to be destroyed. Owners never call
// dispose() themselves: they hand the object to the dispose center, which calls it once.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void dispose() = 0;
};

} // namespace foundation
