#include "Observation.h"

namespace store {

Observation::Observation(Observation&& other) noexcept
    : m_table(std::move(other.m_table))
    , m_id(std::exchange(other.m_id, 0))
{
}

Observation& Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_table = std::move(other.m_table);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Observation::~Observation()
{
    cancel();
}

void Observation::cancel()
{
    if (const auto table = m_table.lock())
        table->remove(m_id);
    m_table.reset();
    m_id = 0;
}

bool Observation::isActive() const
{
    return m_id != 0 && !m_table.expired();
}

Observation ObserverTable::add(const ManagedObject* object, const QString& key, ChangeHandler handler, int options)
{
    const quint64 id = ++m_nextId;
    m_entries[object].append(Entry{id, key, std::make_shared<ChangeHandler>(std::move(handler)), options});
    m_owners.insert(id, object);
    return Observation(weak_from_this(), id);
}

void ObserverTable::remove(quint64 id)
{
    const ManagedObject* object = m_owners.take(id);
    const auto it = m_entries.find(object);
    if (it == m_entries.end())
        return;
    it->removeIf([id](const Entry& entry) { return entry.id == id; });
    if (it->isEmpty())
        m_entries.erase(it);
}

void ObserverTable::announce(const Change& change) const
{
    const auto it = m_entries.constFind(change.object);
    if (it == m_entries.cend())
        return;
    // A handler may end observations while it runs; work on a copy.
    const QList<Entry> entries = *it;
    for (const Entry& entry : entries) {
        if (entry.key != change.key)
            continue;
        if (change.isPrior && !(entry.options & ObserveOption::Prior))
            continue;
        if (m_owners.contains(entry.id))
            (*entry.handler)(change);
    }
}

void ObserverTable::forget(const ManagedObject* object)
{
    const auto it = m_entries.find(object);
    if (it == m_entries.end())
        return;
    for (const Entry& entry : std::as_const(*it))
        m_owners.remove(entry.id);
    m_entries.erase(it);
}

} // namespace store
