// Letting go of objects that nobody holds any more, so that a context that writes many objects
// in small transactions keeps no more of them than one transaction needs.
#include "Context.h"

#include <QScopeGuard>
#include <QThread>

namespace store {

ReleaseScope::ReleaseScope(Context* context)
    : m_context(context)
{
    if (m_context)
        m_context->beginReleaseScope();
}

ReleaseScope::ReleaseScope(ReleaseScope&& other) noexcept
    : m_context(std::exchange(other.m_context, nullptr))
{
}

ReleaseScope::~ReleaseScope()
{
    if (m_context)
        m_context->endReleaseScope();
}

void Context::beginReleaseScope()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    ++m_releaseScopes;
}

void Context::endReleaseScope()
{
    Q_ASSERT(m_releaseScopes > 0);
    if (--m_releaseScopes == 0)
        releaseUnheldObjects();
}

ManagedObject* Context::handedOut(ManagedObject* object) const
{
    if (object && object->m_releasable && handsOut())
        object->m_releasable = false;
    return object;
}

const QList<ManagedObject*>& Context::handedOut(const QList<ManagedObject*>& objects) const
{
    if (handsOut()) {
        for (ManagedObject* object : objects)
            object->m_releasable = false;
    }
    return objects;
}

void Context::announce(const Change& change)
{
    if (!m_observers->isObserved(change.object))
        return;
    for (ManagedObject* object : change.objects)
        object->m_releasable = false;
    ++m_announcing;
    const auto done = qScopeGuard([this] { --m_announcing; });
    m_observers->announce(change);
}

void Context::noteUnheld(ManagedObject* object)
{
    m_releaseCandidates.insert(object);
}

bool Context::keepsForNow(const ManagedObject* object) const
{
    // Changes of every kind, also those not yet processed, stay until saved or rolled back.
    auto* mutableObject = const_cast<ManagedObject*>(object);
    return object->hasChanges() || m_unprocessedInserted.contains(mutableObject) || m_unprocessedUpdated.contains(mutableObject)
           || m_unprocessedDeleted.contains(mutableObject) || m_observers->isObserved(object) || object->hasUnstoredState();
}

void Context::releaseUnheldObjects()
{
    if (m_releaseCandidates.isEmpty())
        return;
    const QSet<ManagedObject*> candidates = std::exchange(m_releaseCandidates, {});
    QList<ManagedObject*> unheld;
    for (ManagedObject* object : candidates) {
        // Deleted and rolled-back objects stay readable to whoever still has them.
        if (!object->m_releasable || object->isDeleted() || object->m_invalid)
            continue;
        if (keepsForNow(object)) {
            m_releaseCandidates.insert(object);
            continue;
        }
        unheld.append(object);
    }
    // First every candidate lets go of what it leads to, so that objects that only hold each
    // other (an element and its items) go together.
    for (ManagedObject* object : std::as_const(unheld))
        object->letGoOfRelatedObjects();
    for (ManagedObject* object : std::as_const(unheld)) {
        // One that a staying object leads to comes back here once that lets go of it.
        if (object->m_holds == 0)
            freeObject(object);
        else
            m_releaseCandidates.remove(object);
    }
}

void Context::freeObject(ManagedObject* object)
{
    const auto registered = m_registered.constFind(object->objectID());
    if (registered != m_registered.cend() && *registered == object)
        m_registered.erase(registered);
    m_releaseCandidates.remove(object);
    m_owned.erase(object);
}

void Context::freeAllObjects()
{
    for (auto& [object, owned] : m_owned) {
        object->m_releasable = false;
        owned->dropRelations();
    }
    m_registered.clear();
    m_releaseCandidates.clear();
    m_owned.clear();
}

} // namespace store
