#pragma once

#include <memory>
#include <vector>

namespace foundation {

// A scope that keeps objects whose release was deferred and lets go of them when it is drained
// or ends. Pools nest per thread: a deferred release goes to the innermost pool of the calling
// thread. Pools end in the reverse order of their making, on the thread that made them.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Lets go of every object kept so far; the pool stays in place.
    void drain();
    std::size_t count() const { return m_objects.size(); }

    // Keeps the object alive until the innermost pool of this thread is drained. False, and the
    // reference is dropped at once, when the thread has no pool.
    static bool autorelease(std::shared_ptr<const void> object);
    // The innermost pool of this thread, or null.
    static AutoreleasePool* current();

private:
    std::vector<std::shared_ptr<const void>> m_objects;
    AutoreleasePool* m_outer;
};

} // namespace foundation
