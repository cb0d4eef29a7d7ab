#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace store {

class Context;
class Entity;
class ManagedObject;

// A C++ class of managed objects, known by its name: what an entity's class name stands for.
class EntityClass {
public:
    using Factory = std::function<std::unique_ptr<ManagedObject>()>;

    // Classes without an entity description of their own (an abstract base that fetches never
    // name) pass false.
    EntityClass(QString name, const EntityClass* superclass, Factory factory, bool answersEntityDescription = true);

    const QString& name() const { return m_name; }
    const EntityClass* superclass() const { return m_superclass; }
    bool answersEntityDescription() const { return m_answersEntityDescription; }

    // True for this class and every class derived from it.
    bool isSubclassOf(const EntityClass& other) const;
    std::unique_ptr<ManagedObject> create() const { return m_factory(); }
    // The entity of this class's name in the context's model; null when there is none.
    const Entity* entityIn(const Context* context) const;

private:
    QString m_name;
    const EntityClass* m_superclass;
    Factory m_factory;
    bool m_answersEntityDescription;
};

// Entity classes by name. Each library registers the classes it holds when it is loaded.
class EntityClassRegistry {
public:
    static EntityClassRegistry& shared();

    void registerClass(const EntityClass* entityClass);
    // Null when no class of that name is registered.
    const EntityClass* classNamed(const QString& name) const;
    QStringList classNames() const;

private:
    mutable QReadWriteLock m_lock;
    QHash<QString, const EntityClass*> m_classes;
};

} // namespace store
