#pragma once

#include <QHash>
#include <QMetaObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

namespace foundation {

// Looks classes up by name at run time. Each program registers the classes it contains, so a
// class that a program lacks is not found there.
class ClassRegistry {
public:
    static ClassRegistry& shared();

    void registerClass(const QMetaObject* metaObject);
    template <class T>
    void registerClass() { registerClass(&T::staticMetaObject); }
    // Registers the class under another name, so that it stands in for a class the program
    // lacks (tests put their own classes in the place of those a table names).
    void registerClass(const QString& name, const QMetaObject* metaObject);

    // The class of that name is no longer found (tests take away what they put in).
    void unregisterClass(const QString& name);

    // Null when no class of that name is registered.
    const QMetaObject* classNamed(const QString& name) const;
    bool contains(const QString& name) const { return classNamed(name) != nullptr; }

    // True when the class is the base class or inherits from it.
    static bool isSubclass(const QMetaObject* metaObject, const QMetaObject* base);
    // The class and its superclasses, nearest first.
    static QStringList classChain(const QMetaObject* metaObject);

    QStringList registeredClassNames() const;

private:
    mutable QReadWriteLock m_lock;
    QHash<QString, const QMetaObject*> m_classes;
};

} // namespace foundation
