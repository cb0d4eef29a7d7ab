#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace store {

class ManagedObject;

enum class ChangeKind { Setting, Insertion, Removal, Replacement };

// One announced change of a key of an object.
struct Change {
    ManagedObject* object = nullptr;
    QString key;
    ChangeKind kind = ChangeKind::Setting;
    QList<ManagedObject*> objects; // the members inserted or removed, for to-many keys
    bool isPrior = false;          // sent before the change (only to observers that asked)
};

using ChangeHandler = std::function<void(const Change&)>;

namespace ObserveOption {
enum : int { Prior = 1 };
}

class ObserverTable;

// Keeps an observation alive; dropping it ends the observation.
class Observation {
public:
    Observation() = default;
    Observation(Observation&& other) noexcept;
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation();

    void cancel();
    bool isActive() const;

private:
    friend class ObserverTable;
    Observation(std::weak_ptr<ObserverTable> table, quint64 id) : m_table(std::move(table)), m_id(id) {}
    std::weak_ptr<ObserverTable> m_table;
    quint64 m_id = 0;
};

// The observers of the objects of one context, kept aside so that objects nobody observes pay
// nothing.
class ObserverTable : public std::enable_shared_from_this<ObserverTable> {
public:
    Observation add(const ManagedObject* object, const QString& key, ChangeHandler handler, int options);
    void remove(quint64 id);
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool isObserved(const ManagedObject* object) const { return m_entries.contains(object); }
    void announce(const Change& change) const;
    void forget(const ManagedObject* object);

private:
    struct Entry {
        quint64 id = 0;
        QString key;
        std::shared_ptr<ChangeHandler> handler;
        int options = 0;
    };
    QHash<const ManagedObject*, QList<Entry>> m_entries;
    QHash<quint64, const ManagedObject*> m_owners;
    quint64 m_nextId = 0;
};

} // namespace store
