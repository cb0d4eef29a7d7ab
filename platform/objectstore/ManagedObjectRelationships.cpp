#include "Context.h"
#include "ManagedObject.h"

namespace store {

ManagedObject::ToManySlot& ManagedObject::toManySlot(const Relationship& relationship) const
{
    std::unique_ptr<ToManySlot>& slot = m_toManys[relationship.slot];
    if (!slot)
        slot = std::make_unique<ToManySlot>();
    return *slot;
}

const QList<ManagedObject*>& ManagedObject::members(const Relationship& relationship) const
{
    ToManySlot& slot = toManySlot(relationship);
    if (!slot.loaded && m_context)
        m_context->loadToMany(const_cast<ManagedObject*>(this), relationship);
    return slot.members.list();
}

ManagedObject* ManagedObject::resolveToOne(const Relationship& relationship) const
{
    ensureLoaded();
    ToOneSlot& slot = const_cast<ToOneSlot&>(m_toOnes[relationship.slot]);
    if (!slot.object && slot.key != 0 && m_context)
        slot.object = m_context->objectForKey(*relationship.destination, slot.key);
    return slot.object;
}

ManagedObject* ManagedObject::registeredToOne(const Relationship& relationship) const
{
    ensureLoaded();
    const ToOneSlot& slot = m_toOnes[relationship.slot];
    if (slot.object || slot.key == 0 || !m_context)
        return slot.object;
    return m_context->registeredObject(ObjectID::permanent(relationship.destination, slot.key, m_context->storeIdentifier()));
}

qint64 ManagedObject::foreignKey(int toOneSlot) const
{
    const ToOneSlot& slot = m_toOnes[toOneSlot];
    return slot.object ? slot.object->objectID().primaryKey() : slot.key;
}

void ManagedObject::primitiveSetToOne(const Relationship& relationship, ManagedObject* object)
{
    ensureLoaded();
    ToOneSlot& slot = m_toOnes[relationship.slot];
    if (slot.object == object && (object || slot.key == 0))
        return;
    if (object && !slot.object && slot.key != 0 && !object->objectID().isTemporary() && object->objectID().primaryKey() == slot.key) {
        slot.object = object;
        return;
    }
    takeSnapshot();
    slot.object = object;
    slot.key = 0;
    markToOneChanged(relationship.slot);
}

void ManagedObject::noteToManyChange(const Relationship& relationship)
{
    m_context->objectDidChange(this);
    toManyChanged(relationship);
}

void ManagedObject::primitiveAddMember(const Relationship& relationship, ManagedObject* object)
{
    ToManySlot& slot = toManySlot(relationship);
    if (slot.loaded && slot.members.contains(object))
        return;
    announce(relationship.name, ChangeKind::Insertion, {object}, true);
    if (slot.loaded)
        slot.members.insert(object);
    noteToManyChange(relationship);
    announce(relationship.name, ChangeKind::Insertion, {object}, false);
}

void ManagedObject::primitiveRemoveMember(const Relationship& relationship, ManagedObject* object)
{
    ToManySlot& slot = toManySlot(relationship);
    if (slot.loaded && !slot.members.contains(object))
        return;
    announce(relationship.name, ChangeKind::Removal, {object}, true);
    if (slot.loaded)
        slot.members.remove(object);
    noteToManyChange(relationship);
    announce(relationship.name, ChangeKind::Removal, {object}, false);
}

void ManagedObject::setToOneMaintainingInverse(const Relationship& relationship, ManagedObject* object)
{
    const Relationship& inverse = *relationship.inverse;
    ManagedObject* previous = inverse.toMany ? registeredToOne(relationship) : resolveToOne(relationship);
    if (previous == object && (object || m_toOnes[relationship.slot].isEmpty()))
        return;
    announce(relationship.name, ChangeKind::Setting, {}, true);
    primitiveSetToOne(relationship, object);
    if (inverse.toMany) {
        if (previous)
            previous->primitiveRemoveMember(inverse, this);
        if (object)
            object->primitiveAddMember(inverse, this);
    } else {
        // One to one: both old partners let go.
        if (previous && previous->resolveToOne(inverse) == this)
            previous->primitiveSetToOne(inverse, nullptr);
        if (object) {
            ManagedObject* partner = object->resolveToOne(inverse);
            if (partner && partner != this)
                partner->primitiveSetToOne(relationship, nullptr);
            object->primitiveSetToOne(inverse, this);
        }
    }
    announce(relationship.name, ChangeKind::Setting, {}, false);
}

void ManagedObject::addMemberMaintainingInverse(const Relationship& relationship, ManagedObject* object)
{
    const Relationship& inverse = *relationship.inverse;
    if (!inverse.toMany) {
        object->setToOneMaintainingInverse(inverse, this);
        return;
    }
    primitiveAddMember(relationship, object);
    object->primitiveAddMember(inverse, this);
    m_context->recordJoinChange(relationship, this, object, true);
}

void ManagedObject::removeMemberMaintainingInverse(const Relationship& relationship, ManagedObject* object)
{
    const Relationship& inverse = *relationship.inverse;
    if (!inverse.toMany) {
        if (object->resolveToOne(inverse) == this)
            object->setToOneMaintainingInverse(inverse, nullptr);
        return;
    }
    primitiveRemoveMember(relationship, object);
    object->primitiveRemoveMember(inverse, this);
    m_context->recordJoinChange(relationship, this, object, false);
}

namespace {

void checkSameContext(const ManagedObject* owner, const ManagedObject* object, const QString& key)
{
    if (object && object->managedObjectContext() != owner->managedObjectContext())
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"),
                                    QStringLiteral("Illegal attempt to establish a relationship '%1' between objects in different contexts").arg(key));
}

} // namespace

ManagedObject* ManagedObject::toOne(const QString& key) const
{
    const Relationship& relationship = relationshipNamed(key);
    if (relationship.toMany)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), QStringLiteral("%1 is a to-many relationship").arg(key));
    return resolveToOne(relationship);
}

void ManagedObject::setToOne(const QString& key, ManagedObject* object)
{
    const Relationship& relationship = relationshipNamed(key);
    if (relationship.toMany)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), QStringLiteral("%1 is a to-many relationship").arg(key));
    checkSameContext(this, object, key);
    setToOneMaintainingInverse(relationship, object);
}

QList<ManagedObject*> ManagedObject::toMany(const QString& key) const
{
    const Relationship& relationship = relationshipNamed(key);
    if (!relationship.toMany)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), QStringLiteral("%1 is a to-one relationship").arg(key));
    return members(relationship);
}

bool ManagedObject::isToManyEmpty(const QString& key) const
{
    const Relationship& relationship = relationshipNamed(key);
    if (!relationship.toMany)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), QStringLiteral("%1 is a to-one relationship").arg(key));
    if (!toManySlot(relationship).loaded && m_context) {
        if (const std::optional<bool> empty = m_context->storedToManyIsEmpty(this, relationship))
            return *empty;
    }
    return members(relationship).isEmpty();
}

void ManagedObject::addToMany(const QString& key, ManagedObject* object)
{
    addToMany(key, QList<ManagedObject*>{object});
}

void ManagedObject::removeToMany(const QString& key, ManagedObject* object)
{
    removeToMany(key, QList<ManagedObject*>{object});
}

void ManagedObject::addToMany(const QString& key, const QList<ManagedObject*>& objects)
{
    const Relationship& relationship = relationshipNamed(key);
    for (ManagedObject* object : objects) {
        checkSameContext(this, object, key);
        if (object)
            addMemberMaintainingInverse(relationship, object);
    }
}

void ManagedObject::removeToMany(const QString& key, const QList<ManagedObject*>& objects)
{
    const Relationship& relationship = relationshipNamed(key);
    for (ManagedObject* object : objects) {
        if (object)
            removeMemberMaintainingInverse(relationship, object);
    }
}

void ManagedObject::setToMany(const QString& key, const QList<ManagedObject*>& objects)
{
    const Relationship& relationship = relationshipNamed(key);
    const QList<ManagedObject*> current = members(relationship);
    const QSet<ManagedObject*> wanted(objects.cbegin(), objects.cend());
    announce(key, ChangeKind::Replacement, objects, true);
    for (ManagedObject* member : current) {
        if (!wanted.contains(member))
            removeMemberMaintainingInverse(relationship, member);
    }
    for (ManagedObject* object : objects) {
        checkSameContext(this, object, key);
        if (object && !toManySlot(relationship).members.contains(object))
            addMemberMaintainingInverse(relationship, object);
    }
    announce(key, ChangeKind::Replacement, objects, false);
}

} // namespace store
