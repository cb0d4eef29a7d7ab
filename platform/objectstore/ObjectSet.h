#pragma once

#include <QList>
#include <QSet>

namespace store {

class ManagedObject;

// A list without repeats that keeps the order of insertion.
class ObjectSet {
public:
    bool insert(ManagedObject* object)
    {
        if (m_set.contains(object))
            return false;
        m_set.insert(object);
        m_list.append(object);
        return true;
    }
    bool remove(ManagedObject* object)
    {
        if (!m_set.remove(object))
            return false;
        m_list.removeOne(object);
        return true;
    }
    bool contains(ManagedObject* object) const { return m_set.contains(object); }
    bool isEmpty() const { return m_list.isEmpty(); }
    qsizetype size() const { return m_list.size(); }
    const QList<ManagedObject*>& list() const { return m_list; }
    void clear()
    {
        m_list.clear();
        m_set.clear();
    }

private:
    QList<ManagedObject*> m_list;
    QSet<ManagedObject*> m_set;
};

} // namespace store
