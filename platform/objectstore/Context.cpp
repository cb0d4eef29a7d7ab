#include "Context.h"

#include "platform/foundation/PlatformLog.h"

#include <QThread>

namespace store {

Context::Context(std::shared_ptr<Coordinator> coordinator, QObject* parent)
    : QObject(parent)
    , m_coordinator(std::move(coordinator))
    , m_observers(std::make_shared<ObserverTable>())
{
    qRegisterMetaType<store::ChangeSet>();
}

Context::~Context()
{
    m_lifetime.reset();
    freeAllObjects();
}

QString Context::description() const
{
    return QStringLiteral("<Context: 0x%1>").arg(quintptr(this), 0, 16);
}

const QString& Context::storeIdentifier()
{
    if (m_storeIdentifier.isEmpty()) {
        const QList<SqliteStore*> stores = m_coordinator->stores();
        if (!stores.isEmpty())
            m_storeIdentifier = stores.first()->identifier();
    }
    return m_storeIdentifier;
}

const EntityClass& Context::classForEntity(const Entity& entity) const
{
    // A kind without a class of its own is made of the nearest class above it.
    for (const Entity* e = &entity; e; e = e->superentity()) {
        if (e->className().isEmpty())
            continue;
        if (const EntityClass* entityClass = EntityClassRegistry::shared().classNamed(e->className()))
            return *entityClass;
    }
    return ManagedObject::staticEntityClass();
}

ManagedObject* Context::makeObject(const Entity& entity, const ObjectID& id)
{
    std::unique_ptr<ManagedObject> object = classForEntity(entity).create();
    ManagedObject* raw = object.get();
    raw->attach(this, &entity, id);
    m_owned.emplace(raw, std::move(object));
    registerObject(raw);
    if (!handsOut()) {
        raw->m_releasable = true;
        m_releaseCandidates.insert(raw);
    }
    return raw;
}

void Context::registerObject(ManagedObject* object)
{
    m_registered.insert(object->objectID(), object);
}

ManagedObject* Context::insertNewObject(const QString& entityName)
{
    const Entity* entity = model().entity(entityName);
    if (!entity)
        throw foundation::Exception(QStringLiteral("NSInternalInconsistencyException"),
                                    QStringLiteral("the model has no entity named '%1'").arg(entityName));
    return insertNewObject(*entity);
}

ManagedObject* Context::insertNewObject(const Entity& entity)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    if (entity.isAbstract())
        throw foundation::Exception(QStringLiteral("NSInternalInconsistencyException"),
                                    QStringLiteral("cannot insert an object of the abstract entity '%1'").arg(entity.name()));
    ManagedObject* object = makeObject(entity, ObjectID::makeTemporary(&entity));
    for (const Attribute* attribute : entity.attributes())
        object->m_attributes[attribute->slot] = attribute->defaultValue;
    for (const Relationship* relationship : entity.relationships()) {
        if (relationship->toMany)
            object->toManySlot(*relationship).loaded = true;
    }
    object->m_inserted = true;
    m_inserted.insert(object);
    notePending(object);
    m_unprocessedInserted.insert(object);
    scheduleProcessing();
    object->awakeFromInsert();
    return object;
}

void Context::deleteObject(ManagedObject* object)
{
    if (!object || object->m_context != this || object->isDeleted() || object->m_invalid)
        return;
    object->ensureLoaded();
    object->m_deleted.store(true, std::memory_order_release);
    m_deleted.insert(object);
    notePending(object);
    m_unprocessedDeleted.insert(object);
    scheduleProcessing();
}

void Context::objectDidChange(ManagedObject* object)
{
    if (!object->m_inserted) {
        object->m_updated = true;
        if (m_updated.insert(object))
            notePending(object);
    }
    m_unprocessedUpdated.insert(object);
    scheduleProcessing();
}

void Context::recordJoinChange(const Relationship& relationship, ManagedObject* owner, ManagedObject* member, bool added)
{
    const JoinTable* table = relationship.joinTable;
    const bool ownerIsSource = table->sourceSide == &relationship;
    const JoinChange change{table, ownerIsSource ? owner : member, ownerIsSource ? member : owner};
    m_joinChanges.insert(change, added);
}

void Context::scheduleProcessing()
{
    // Stands in for the processing at the end of each turn of the event loop.
    if (m_processingScheduled)
        return;
    m_processingScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_processingScheduled)
                processPendingChanges();
        },
        Qt::QueuedConnection);
}

void Context::processPendingChanges()
{
    m_processingScheduled = false;
    if (m_processing)
        return;
    m_processing = true;
    propagateDeletions();
    const ChangeSet changes = takeUnprocessedChanges();
    m_processing = false;
    m_processingScheduled = false;
    if (!changes.isEmpty())
        Q_EMIT objectsDidChange(changes);
}

void Context::propagateDeletions()
{
    for (qsizetype i = 0; i < m_deleted.size(); ++i) {
        ManagedObject* object = m_deleted.list().at(i);
        if (object->m_propagated)
            continue;
        object->m_propagated = true;
        applyDeleteRules(object);
    }
}

void Context::applyDeleteRules(ManagedObject* object)
{
    for (const Relationship* relationship : object->entity().relationships()) {
        if (relationship->deleteRule == DeleteRule::Deny || relationship->deleteRule == DeleteRule::NoAction)
            continue;
        QList<ManagedObject*> targets;
        if (relationship->toMany)
            targets = object->members(*relationship);
        else if (ManagedObject* target = object->resolveToOne(*relationship))
            targets.append(target);
        const Relationship& inverse = *relationship->inverse;
        for (ManagedObject* target : std::as_const(targets)) {
            if (relationship->deleteRule == DeleteRule::Cascade)
                deleteObject(target);
            if (inverse.toMany) {
                target->primitiveRemoveMember(inverse, object);
                if (relationship->isManyToMany())
                    recordJoinChange(*relationship, object, target, false);
            } else if (target->resolveToOne(inverse) == object) {
                target->primitiveSetToOne(inverse, nullptr);
            }
        }
        if (relationship->toMany) {
            ManagedObject::ToManySlot& slot = object->toManySlot(*relationship);
            slot.members.clear();
            slot.loaded = true;
        } else {
            object->primitiveSetToOne(*relationship, nullptr);
        }
    }
}

ChangeSet Context::takeUnprocessedChanges()
{
    ChangeSet changes;
    for (ManagedObject* object : m_unprocessedInserted.list()) {
        if (!object->isDeleted() && !object->m_invalid)
            changes.inserted.append(object);
    }
    for (ManagedObject* object : m_unprocessedUpdated.list()) {
        if (!object->isDeleted() && !object->m_inserted && !object->m_invalid && !m_unprocessedInserted.contains(object))
            changes.updated.append(object);
    }
    for (ManagedObject* object : m_unprocessedDeleted.list()) {
        if (object->isDeleted())
            changes.deleted.append(object);
    }
    m_unprocessedInserted.clear();
    m_unprocessedUpdated.clear();
    m_unprocessedDeleted.clear();
    return changes;
}

bool Context::hasChanges() const
{
    return !m_inserted.isEmpty() || !m_updated.isEmpty() || !m_deleted.isEmpty() || !m_joinChanges.isEmpty();
}

QList<ManagedObject*> Context::insertedObjects() const
{
    return handedOut(unsavedInsertedObjects());
}

QList<ManagedObject*> Context::unsavedInsertedObjects() const
{
    QList<ManagedObject*> result;
    for (ManagedObject* object : m_inserted.list()) {
        if (!object->isDeleted())
            result.append(object);
    }
    return result;
}

QList<ManagedObject*> Context::updatedObjects() const
{
    return handedOut(unsavedUpdatedObjects());
}

QList<ManagedObject*> Context::unsavedUpdatedObjects() const
{
    QList<ManagedObject*> result;
    for (ManagedObject* object : m_updated.list()) {
        if (!object->isDeleted() && !object->m_inserted)
            result.append(object);
    }
    return result;
}

QList<ManagedObject*> Context::deletedObjects() const
{
    return handedOut(unsavedDeletedObjects());
}

QList<ManagedObject*> Context::unsavedDeletedObjects() const
{
    QList<ManagedObject*> result;
    for (ManagedObject* object : m_deleted.list()) {
        if (!object->m_inserted)
            result.append(object);
    }
    return result;
}

void Context::rollback()
{
    m_processingScheduled = false;
    ChangeSet changes;
    QList<ManagedObject*> reverted;
    for (ManagedObject* object : m_inserted.list()) {
        m_registered.remove(object->objectID());
        object->m_invalid = true;
        object->m_inserted = false;
        object->m_deleted.store(false, std::memory_order_release);
        changes.invalidated.append(object);
    }
    QSet<ManagedObject*> seen;
    for (const ObjectSet* set : {&m_updated, &m_deleted}) {
        for (ManagedObject* object : set->list()) {
            if (object->m_invalid || seen.contains(object))
                continue;
            seen.insert(object);
            reverted.append(object);
        }
    }
    forgetChanges();
    for (ManagedObject* object : std::as_const(reverted)) {
        QStringList keys;
        for (const Attribute* attribute : object->entity().attributes()) {
            if (object->m_dirtyAttributes[attribute->slot])
                keys.append(attribute->name);
        }
        for (const Relationship* relationship : object->entity().relationships()) {
            if (relationship->toMany || object->m_dirtyToOnes[relationship->slot])
                keys.append(relationship->name);
        }
        for (const QString& key : std::as_const(keys))
            object->willChangeValueForKey(key);
        object->revertToSnapshot();
        for (const QString& key : std::as_const(keys))
            object->didChangeValueForKey(key);
        changes.refreshed.append(object);
    }
    for (ManagedObject* object : std::as_const(reverted))
        object->didRevert();
    if (!changes.isEmpty())
        Q_EMIT objectsDidChange(changes);
}

void Context::forgetChanges()
{
    m_pendingByEntity.clear();
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_unprocessedInserted.clear();
    m_unprocessedUpdated.clear();
    m_unprocessedDeleted.clear();
    m_joinChanges.clear();
}

void Context::reset()
{
    m_processingScheduled = false;
    forgetChanges();
    m_observers = std::make_shared<ObserverTable>();
    // Holds on the objects that go hold nothing from now on.
    m_lifetime = std::make_shared<int>(0);
    freeAllObjects();
}

ManagedObject* Context::objectWithID(const ObjectID& id)
{
    if (!id.isValid())
        return nullptr;
    if (ManagedObject* object = m_registered.value(id))
        return handedOut(object);
    if (id.isTemporary() || id.entity()->isAbstract() || &id.entity()->model() != &model() || id.storeIdentifier() != storeIdentifier())
        return nullptr;
    ManagedObject* object = makeObject(*id.entity(), id);
    object->m_fault = true;
    return handedOut(object);
}

ManagedObject* Context::objectForKey(const Entity& entity, qint64 key)
{
    const ObjectID id = ObjectID::permanent(&entity, key, storeIdentifier());
    if (ManagedObject* object = m_registered.value(id))
        return object;
    if (entity.subentities().isEmpty()) {
        ManagedObject* object = makeObject(entity, id);
        object->m_fault = true;
        return object;
    }
    // The row alone tells which kind the object is.
    return findExistingObject(id, nullptr);
}

ManagedObject* Context::existingObjectWithID(const ObjectID& id, foundation::Error* error)
{
    return handedOut(findExistingObject(id, error));
}

ManagedObject* Context::findExistingObject(const ObjectID& id, foundation::Error* error)
{
    if (!id.isValid())
        return nullptr;
    ManagedObject* registered = m_registered.value(id);
    if (registered && !registered->isFault())
        return registered;
    if (id.isTemporary())
        return nullptr;
    FetchRequest request;
    request.entity = id.entity();
    request.predicate = Predicate::comparison(Expression::self(), Expression::constant(QVariant::fromValue(id)), ComparisonOperator::EqualTo);
    const std::optional<QList<ManagedObject*>> result = fetch(request, error);
    return result && !result->isEmpty() ? result->first() : nullptr;
}

bool Context::obtainPermanentIDs(const QList<ManagedObject*>& objects, foundation::Error* error)
{
    QList<ManagedObject*> temporary;
    for (ManagedObject* object : objects) {
        if (object && object->m_context == this && object->objectID().isTemporary() && !object->m_invalid)
            temporary.append(object);
    }
    if (temporary.isEmpty())
        return true;
    QHash<ManagedObject*, qint64> newKeys;
    const bool done = m_coordinator->withWritableStore(
        [&](SqliteStore& store) {
            sqlite::Transaction transaction(store.connection());
            return transaction.begin(error) && assignKeys(store, temporary, newKeys, error) && transaction.commit(error);
        },
        error);
    if (done)
        applyKeys(newKeys);
    return done;
}

bool Context::assignKeys(SqliteStore& store, const QList<ManagedObject*>& objects, QHash<ManagedObject*, qint64>& newKeys, foundation::Error* error)
{
    QHash<const Entity*, QList<ManagedObject*>> byRoot;
    for (ManagedObject* object : objects)
        byRoot[object->entity().rootEntity()].append(object);
    for (auto it = byRoot.cbegin(); it != byRoot.cend(); ++it) {
        const std::optional<qint64> first = store.allocatePrimaryKeys(*it.key(), it->size(), error);
        if (!first)
            return false;
        for (qsizetype i = 0; i < it->size(); ++i)
            newKeys.insert(it->at(i), *first + i);
    }
    return true;
}

void Context::applyKeys(const QHash<ManagedObject*, qint64>& newKeys)
{
    const QString& identifier = storeIdentifier();
    for (auto it = newKeys.cbegin(); it != newKeys.cend(); ++it) {
        ManagedObject* object = it.key();
        m_registered.remove(object->objectID());
        object->m_id = ObjectID::permanent(&object->entity(), it.value(), identifier);
        registerObject(object);
    }
}

} // namespace store
