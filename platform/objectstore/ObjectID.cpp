#include "ObjectID.h"

#include "Model.h"

#include <atomic>

namespace store {

ObjectID ObjectID::permanent(const Entity* entity, qint64 primaryKey, QString storeIdentifier)
{
    ObjectID id;
    id.m_entity = entity;
    id.m_primaryKey = primaryKey;
    id.m_storeIdentifier = std::move(storeIdentifier);
    return id;
}

ObjectID ObjectID::makeTemporary(const Entity* entity)
{
    static std::atomic<quint64> counter{0};
    ObjectID id;
    id.m_entity = entity;
    id.m_temporaryNumber = ++counter;
    return id;
}

QUrl ObjectID::uriRepresentation() const
{
    if (!m_entity)
        return {};
    QUrl url;
    url.setScheme(uriScheme);
    if (isTemporary()) {
        url.setHost(QString());
        url.setPath(QStringLiteral("/%1/t%2").arg(m_entity->name()).arg(m_temporaryNumber));
    } else {
        url.setHost(m_storeIdentifier);
        url.setPath(QStringLiteral("/%1/p%2").arg(m_entity->name()).arg(m_primaryKey));
    }
    return url;
}

bool operator==(const ObjectID& a, const ObjectID& b)
{
    if (a.m_temporaryNumber != b.m_temporaryNumber)
        return false;
    if (a.isTemporary())
        return true;
    if (!a.m_entity || !b.m_entity)
        return a.m_entity == b.m_entity;
    return a.m_primaryKey == b.m_primaryKey && a.m_entity->rootEntity() == b.m_entity->rootEntity()
        && a.m_storeIdentifier == b.m_storeIdentifier;
}

size_t qHash(const ObjectID& id, size_t seed)
{
    if (id.isTemporary())
        return qHashMulti(seed, id.temporaryNumber());
    return qHashMulti(seed, id.primaryKey(), id.entity() ? id.entity()->rootEntity() : nullptr);
}

} // namespace store
