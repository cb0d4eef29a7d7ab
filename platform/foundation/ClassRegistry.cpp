#include "ClassRegistry.h"

namespace foundation {

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QMetaObject* metaObject)
{
    if (metaObject)
        registerClass(QString::fromLatin1(metaObject->className()), metaObject);
}

void ClassRegistry::registerClass(const QString& name, const QMetaObject* metaObject)
{
    if (!metaObject || name.isEmpty())
        return;
    QWriteLocker lock(&m_lock);
    m_classes.insert(name, metaObject);
}

void ClassRegistry::unregisterClass(const QString& name)
{
    QWriteLocker lock(&m_lock);
    m_classes.remove(name);
}

const QMetaObject* ClassRegistry::classNamed(const QString& name) const
{
    QReadLocker lock(&m_lock);
    return m_classes.value(name, nullptr);
}

bool ClassRegistry::isSubclass(const QMetaObject* metaObject, const QMetaObject* base)
{
    return metaObject && base && metaObject->inherits(base);
}

QStringList ClassRegistry::classChain(const QMetaObject* metaObject)
{
    QStringList chain;
    for (const QMetaObject* m = metaObject; m; m = m->superClass())
        chain.append(QString::fromLatin1(m->className()));
    return chain;
}

QStringList ClassRegistry::registeredClassNames() const
{
    QReadLocker lock(&m_lock);
    return m_classes.keys();
}

} // namespace foundation
