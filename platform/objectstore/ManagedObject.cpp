#include "ManagedObject.h"
#include "ObjectHold.h"

#include "Context.h"
#include "SqliteStore.h"

#include "platform/foundation/Exception.h"

namespace store {

// ---------------------------------------------------------------------------------------------
// Entity classes

EntityClass::EntityClass(QString name, const EntityClass* superclass, Factory factory, bool answersEntityDescription)
    : m_name(std::move(name))
    , m_superclass(superclass)
    , m_factory(std::move(factory))
    , m_answersEntityDescription(answersEntityDescription)
{
}

bool EntityClass::isSubclassOf(const EntityClass& other) const
{
    for (const EntityClass* c = this; c; c = c->m_superclass) {
        if (c == &other)
            return true;
    }
    return false;
}

const Entity* EntityClass::entityIn(const Context* context) const
{
    return context ? context->model().entity(m_name) : nullptr;
}

EntityClassRegistry& EntityClassRegistry::shared()
{
    static EntityClassRegistry registry;
    return registry;
}

void EntityClassRegistry::registerClass(const EntityClass* entityClass)
{
    QWriteLocker lock(&m_lock);
    m_classes.insert(entityClass->name(), entityClass);
}

const EntityClass* EntityClassRegistry::classNamed(const QString& name) const
{
    QReadLocker lock(&m_lock);
    return m_classes.value(name);
}

QStringList EntityClassRegistry::classNames() const
{
    QReadLocker lock(&m_lock);
    return m_classes.keys();
}

// ---------------------------------------------------------------------------------------------
// Managed objects

ManagedObject::ManagedObject() = default;
ManagedObject::~ManagedObject() = default;

const EntityClass& ManagedObject::staticEntityClass()
{
    static const EntityClass entityClass(QStringLiteral("ManagedObject"), nullptr, [] { return std::make_unique<ManagedObject>(); }, false);
    return entityClass;
}

void ManagedObject::attach(Context* context, const Entity* entity, const ObjectID& id)
{
    m_context = context;
    m_entity = entity;
    m_id = id;
    m_attributes.assign(entity->attributes().size(), QVariant());
    m_toOnes.assign(entity->toOneCount(), ToOneSlot());
    m_toManys.clear();
    m_toManys.resize(entity->toManyCount());
    m_dirtyAttributes.assign(m_attributes.size(), false);
    m_dirtyToOnes.assign(m_toOnes.size(), false);
}

void ManagedObject::ensureLoaded() const
{
    if (m_fault && m_context)
        m_context->fireFault(const_cast<ManagedObject*>(this));
}

void ManagedObject::loadValues(std::vector<QVariant> attributes, std::vector<ToOneSlot> toOnes)
{
    m_attributes = std::move(attributes);
    m_toOnes = std::move(toOnes);
    m_fault = false;
}

void ManagedObject::takeSnapshot()
{
    if (m_snapshot || m_inserted)
        return;
    m_snapshot = std::make_unique<Snapshot>(Snapshot{m_attributes, m_toOnes});
}

void ManagedObject::markAttributeChanged(int slot)
{
    m_dirtyAttributes[slot] = true;
    m_context->objectDidChange(this);
}

void ManagedObject::markToOneChanged(int slot)
{
    m_dirtyToOnes[slot] = true;
    m_context->objectDidChange(this);
}

void ManagedObject::clearChangeState()
{
    m_snapshot.reset();
    std::fill(m_dirtyAttributes.begin(), m_dirtyAttributes.end(), false);
    std::fill(m_dirtyToOnes.begin(), m_dirtyToOnes.end(), false);
    m_inserted = false;
    m_updated = false;
}

void ManagedObject::revertToSnapshot()
{
    if (m_snapshot) {
        m_attributes = std::move(m_snapshot->attributes);
        m_toOnes = std::move(m_snapshot->toOnes);
    }
    for (auto& slot : m_toManys)
        slot.reset();
    clearChangeState();
    m_deleted.store(false, std::memory_order_release);
    m_propagated = false;
}

void ManagedObject::releaseHold(ManagedObject* object)
{
    if (!object)
        return;
    Q_ASSERT(object->m_holds > 0);
    if (--object->m_holds == 0 && object->m_releasable && object->m_context)
        object->m_context->noteUnheld(object);
}

void ManagedObject::letGoOfRelatedObjects()
{
    for (ToOneSlot& slot : m_toOnes) {
        const ManagedObject* target = slot.object;
        if (!target || target->objectID().isTemporary())
            continue;
        slot.key = target->objectID().primaryKey();
        slot.object = nullptr;
    }
    for (auto& slot : m_toManys)
        slot.reset();
}

void ManagedObject::dropRelations()
{
    m_snapshot.reset();
    for (ToOneSlot& slot : m_toOnes)
        slot.object = nullptr;
    for (auto& slot : m_toManys)
        slot.reset();
}

const Attribute& ManagedObject::attributeNamed(const QString& key) const
{
    const Attribute* attribute = m_entity->attribute(key);
    if (!attribute)
        throw foundation::Exception(QStringLiteral("NSUnknownKeyException"),
                                    QStringLiteral("the entity %1 has no attribute %2").arg(m_entity->name(), key));
    return *attribute;
}

const Relationship& ManagedObject::relationshipNamed(const QString& key) const
{
    const Relationship* relationship = m_entity->relationship(key);
    if (!relationship)
        throw foundation::Exception(QStringLiteral("NSUnknownKeyException"),
                                    QStringLiteral("the entity %1 has no relationship %2").arg(m_entity->name(), key));
    return *relationship;
}

QVariant ManagedObject::attributeSlot(const Attribute& attribute) const
{
    ensureLoaded();
    return m_attributes[attribute.slot];
}


void ManagedObject::storeAttribute(const Attribute& attribute, const QVariant& value)
{
    ensureLoaded();
    const QVariant stored = coercedValue(value, attribute.type);
    QVariant& slot = m_attributes[attribute.slot];
    if (predicates::isNil(slot) == predicates::isNil(stored) && (predicates::isNil(stored) || slot == stored))
        return;
    takeSnapshot();
    slot = stored;
    markAttributeChanged(attribute.slot);
}

QVariant ManagedObject::value(const QString& key) const
{
    if (const Attribute* attribute = m_entity->attribute(key))
        return attributeSlot(*attribute);
    if (const Relationship* relationship = m_entity->relationship(key)) {
        if (!relationship->toMany)
            return Predicate::objectArgument(m_context->handedOut(resolveToOne(*relationship)));
        QVariantList list;
        for (ManagedObject* member : m_context->handedOut(members(*relationship)))
            list.append(Predicate::objectArgument(member));
        return list;
    }
    return derivedValue(key);
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    if (const Relationship* relationship = m_entity->relationship(key)) {
        if (relationship->toMany) {
            QList<ManagedObject*> objects;
            for (const QVariant& element : value.toList())
                objects.append(element.value<ManagedObject*>());
            setToMany(key, objects);
        } else {
            setToOne(key, value.value<ManagedObject*>());
        }
        return;
    }
    const Attribute& attribute = attributeNamed(key);
    announce(key, ChangeKind::Setting, {}, true);
    storeAttribute(attribute, value);
    announce(key, ChangeKind::Setting, {}, false);
}

QVariant ManagedObject::primitiveValue(const QString& key) const
{
    return attributeSlot(attributeNamed(key));
}

void ManagedObject::setPrimitiveValue(const QString& key, const QVariant& value)
{
    storeAttribute(attributeNamed(key), value);
}

QVariant ManagedObject::valueForKeyPath(const QString& keyPath) const
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return value(keyPath);
    const QString first = keyPath.left(dot);
    const QString rest = keyPath.mid(dot + 1);
    const Relationship* relationship = m_entity->relationship(first);
    if (!relationship)
        return {};
    if (!relationship->toMany) {
        const ManagedObject* target = m_context->handedOut(resolveToOne(*relationship));
        return target ? target->valueForKeyPath(rest) : QVariant();
    }
    QVariantList values;
    for (const ManagedObject* member : m_context->handedOut(members(*relationship))) {
        const QVariant memberValue = member->valueForKeyPath(rest);
        if (memberValue.metaType() == QMetaType::fromType<QVariantList>())
            values += memberValue.toList();
        else
            values.append(memberValue);
    }
    return values;
}

QVariant ManagedObject::selfValue() const
{
    return Predicate::objectArgument(this);
}

QVariantMap ManagedObject::changedValues() const
{
    QVariantMap changes;
    for (const Attribute* attribute : m_entity->attributes()) {
        if (m_dirtyAttributes[attribute->slot] || m_inserted)
            changes.insert(attribute->name, m_attributes[attribute->slot]);
    }
    for (const Relationship* relationship : m_entity->relationships()) {
        if (!relationship->toMany && (m_dirtyToOnes[relationship->slot] || m_inserted))
            changes.insert(relationship->name, Predicate::objectArgument(resolveToOne(*relationship)));
    }
    return changes;
}

QVariantMap ManagedObject::committedValues() const
{
    ensureLoaded();
    QVariantMap values;
    if (m_inserted)
        return values;
    const std::vector<QVariant>& attributes = m_snapshot ? m_snapshot->attributes : m_attributes;
    for (const Attribute* attribute : m_entity->attributes())
        values.insert(attribute->name, attributes[attribute->slot]);
    return values;
}

void ManagedObject::announce(const QString& key, ChangeKind kind, const QList<ManagedObject*>& objects, bool prior)
{
    if (!m_context || m_context->observers().isEmpty())
        return;
    m_context->announce(Change{this, key, kind, objects, prior});
}

void ManagedObject::willChangeValueForKey(const QString& key)
{
    announce(key, ChangeKind::Setting, {}, true);
}

void ManagedObject::didChangeValueForKey(const QString& key)
{
    announce(key, ChangeKind::Setting, {}, false);
}

Observation ManagedObject::observe(const QString& key, ChangeHandler handler, int options) const
{
    return m_context->observers().add(this, key, std::move(handler), options);
}

QString ManagedObject::description() const
{
    return QStringLiteral("<%1: %2>").arg(m_entity ? m_entity->name() : QStringLiteral("ManagedObject"), m_id.description());
}

QVariant ManagedObject::derivedValue(const QString&) const
{
    return {};
}

bool ManagedObject::validateProperties(QList<foundation::Error>& errors) const
{
    ensureLoaded();
    const qsizetype before = errors.size();
    const auto missing = [&](const QString& key) {
        errors.append(StoreError::make(StoreError::ValidationMissingMandatoryProperty,
                                       QStringLiteral("%1 is a required value.").arg(key),
                                       {{foundation::ErrorKey::ValidationObject, description()}, {foundation::ErrorKey::ValidationKey, key}}));
    };
    for (const Attribute* attribute : m_entity->attributes()) {
        if (!attribute->optional && predicates::isNil(m_attributes[attribute->slot]))
            missing(attribute->name);
    }
    for (const Relationship* relationship : m_entity->relationships()) {
        if (relationship->optional)
            continue;
        const bool empty = relationship->toMany ? members(*relationship).isEmpty() : m_toOnes[relationship->slot].isEmpty();
        if (empty)
            missing(relationship->name);
    }
    return errors.size() == before;
}

namespace {

bool report(QList<foundation::Error>& errors, foundation::Error* error)
{
    if (errors.isEmpty())
        return true;
    if (error) {
        if (errors.size() == 1)
            *error = errors.first();
        else
            *error = StoreError::make(StoreError::ValidationMultipleErrors, QStringLiteral("Multiple validation errors occurred."),
                                      {{foundation::ErrorKey::DetailedErrors, QVariant::fromValue(errors)}});
    }
    return false;
}

} // namespace

bool ManagedObject::validateForInsert(foundation::Error* error)
{
    QList<foundation::Error> errors;
    validateProperties(errors);
    return report(errors, error);
}

bool ManagedObject::validateForUpdate(foundation::Error* error)
{
    return validateForInsert(error);
}

bool ManagedObject::validateForDelete(foundation::Error* error)
{
    QList<foundation::Error> errors;
    for (const Relationship* relationship : m_entity->relationships()) {
        if (relationship->deleteRule != DeleteRule::Deny)
            continue;
        const bool empty = relationship->toMany ? members(*relationship).isEmpty() : !resolveToOne(*relationship);
        if (!empty)
            errors.append(StoreError::make(StoreError::ValidationRelationshipDeniedDelete,
                                           QStringLiteral("%1 is not empty and denies the deletion.").arg(relationship->name),
                                           {{foundation::ErrorKey::ValidationObject, description()},
                                            {foundation::ErrorKey::ValidationKey, relationship->name}}));
    }
    return report(errors, error);
}

// ---------------------------------------------------------------------------------------------
// Holds

ObjectHold::ObjectHold(ManagedObject* object)
    : m_object(object && object->m_context ? object : nullptr)
{
    if (m_object) {
        m_context = m_object->m_context->lifetime();
        ManagedObject::takeHold(m_object);
    }
}

ObjectHold::ObjectHold(const ObjectHold& other)
    : m_object(other.object())
    , m_context(m_object ? other.m_context : std::weak_ptr<const void>())
{
    ManagedObject::takeHold(m_object);
}

ObjectHold::ObjectHold(ObjectHold&& other) noexcept
    : m_object(std::exchange(other.m_object, nullptr))
    , m_context(std::move(other.m_context))
{
}

ObjectHold& ObjectHold::operator=(const ObjectHold& other)
{
    if (this != &other) {
        ObjectHold copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ObjectHold& ObjectHold::operator=(ObjectHold&& other) noexcept
{
    if (this != &other) {
        release();
        m_object = std::exchange(other.m_object, nullptr);
        m_context = std::move(other.m_context);
    }
    return *this;
}

ObjectHold::~ObjectHold()
{
    release();
}

ManagedObject* ObjectHold::object() const
{
    return m_context.expired() ? nullptr : m_object;
}

void ObjectHold::release()
{
    if (ManagedObject* held = object())
        ManagedObject::releaseHold(held);
    m_object = nullptr;
    m_context.reset();
}

} // namespace store
