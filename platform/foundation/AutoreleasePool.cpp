#include "AutoreleasePool.h"

namespace foundation {
namespace {

thread_local AutoreleasePool* innermostPool = nullptr;

} // namespace

AutoreleasePool::AutoreleasePool()
    : m_outer(innermostPool)
{
    innermostPool = this;
}

AutoreleasePool::~AutoreleasePool()
{
    drain();
    innermostPool = m_outer;
}

void AutoreleasePool::drain()
{
    // Releasing may defer further objects into this pool: let go of them too.
    while (!m_objects.empty()) {
        std::vector<std::shared_ptr<const void>> released;
        released.swap(m_objects);
    }
}

bool AutoreleasePool::autorelease(std::shared_ptr<const void> object)
{
    if (!innermostPool)
        return false;
    innermostPool->m_objects.push_back(std::move(object));
    return true;
}

AutoreleasePool* AutoreleasePool::current()
{
    return innermostPool;
}

} // namespace foundation
