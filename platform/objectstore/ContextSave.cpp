#include "Context.h"

#include <QThread>

namespace store {
namespace {

using sqlite::quotedIdentifier;

void collect(QList<foundation::Error>& errors, bool valid, const foundation::Error& error)
{
    if (valid)
        return;
    const QList<foundation::Error> detailed = error.errorsForKey(foundation::ErrorKey::DetailedErrors);
    if (error.code() == StoreError::ValidationMultipleErrors && !detailed.isEmpty())
        errors += detailed;
    else
        errors.append(error);
}

} // namespace

bool Context::validateChanges(foundation::Error* error)
{
    QList<foundation::Error> errors;
    foundation::Error single;
    for (ManagedObject* object : m_inserted.list()) {
        if (!object->isDeleted())
            collect(errors, object->validateForInsert(&single), single);
    }
    for (ManagedObject* object : m_updated.list()) {
        if (!object->isDeleted() && !object->m_inserted)
            collect(errors, object->validateForUpdate(&single), single);
    }
    for (ManagedObject* object : m_deleted.list()) {
        if (!object->m_inserted)
            collect(errors, object->validateForDelete(&single), single);
    }
    if (errors.isEmpty())
        return true;
    if (error) {
        *error = errors.size() == 1 ? errors.first()
                                    : StoreError::make(StoreError::ValidationMultipleErrors, QStringLiteral("Multiple validation errors occurred."),
                                                       {{foundation::ErrorKey::DetailedErrors, QVariant::fromValue(errors)}});
    }
    return false;
}

bool Context::writeChanges(SqliteStore& store, QHash<ManagedObject*, qint64>& newKeys, foundation::Error* error)
{
    sqlite::Connection& connection = store.connection();
    QList<ManagedObject*> inserted;
    QList<ManagedObject*> needKeys;
    for (ManagedObject* object : m_inserted.list()) {
        if (object->isDeleted())
            continue;
        inserted.append(object);
        if (object->objectID().isTemporary())
            needKeys.append(object);
    }
    if (!assignKeys(store, needKeys, newKeys, error))
        return false;
    const auto keyOf = [&](const ManagedObject* object) {
        return newKeys.value(const_cast<ManagedObject*>(object), object->objectID().primaryKey());
    };
    const auto foreignKey = [&](const ManagedObject* object, int slot) -> QVariant {
        const ManagedObject::ToOneSlot& toOne = object->m_toOnes[slot];
        const qint64 key = toOne.object ? keyOf(toOne.object) : toOne.key;
        return key ? QVariant(key) : QVariant();
    };

    // Each row is bound straight from the object into a statement prepared once.
    for (ManagedObject* object : std::as_const(inserted)) {
        const Entity& entity = object->entity();
        const QString& sql = store.insertSql(entity);
        sqlite::Statement insert = connection.prepare(sql, error);
        if (!insert.isValid())
            return false;
        int column = 1;
        insert.bind(column++, keyOf(object));
        insert.bind(column++, qint64(entity.number()));
        for (const Attribute* attribute : entity.attributes())
            insert.bind(column++, object->m_attributes[attribute->slot]);
        for (const Relationship* relationship : entity.relationships()) {
            if (!relationship->toMany)
                insert.bind(column++, foreignKey(object, relationship->slot));
        }
        if (!insert.execute(sql, error))
            return false;
    }

    QByteArray changedColumns;
    for (ManagedObject* object : m_updated.list()) {
        if (object->isDeleted() || object->m_inserted)
            continue;
        const Entity& entity = object->entity();
        changedColumns.clear();
        QVariantList values;
        for (const Attribute* attribute : entity.attributes()) {
            const bool changed = object->m_dirtyAttributes[attribute->slot];
            changedColumns.append(changed ? '1' : '0');
            if (changed)
                values.append(object->m_attributes[attribute->slot]);
        }
        for (const Relationship* relationship : entity.relationships()) {
            if (relationship->toMany)
                continue;
            const bool changed = object->m_dirtyToOnes[relationship->slot];
            changedColumns.append(changed ? '1' : '0');
            if (changed)
                values.append(foreignKey(object, relationship->slot));
        }
        if (values.isEmpty())
            continue;
        values.append(keyOf(object));
        if (!connection.run(store.updateSql(entity, changedColumns), values, error))
            return false;
    }

    for (ManagedObject* object : m_deleted.list()) {
        if (object->m_inserted)
            continue;
        const Entity& entity = object->entity();
        const qint64 key = keyOf(object);
        if (!connection.run(store.deleteSql(entity), {key}, error))
            return false;
        for (const Relationship* relationship : entity.relationships()) {
            if (!relationship->isManyToMany())
                continue;
            const bool source = relationship->joinTable->sourceSide == relationship;
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(quotedIdentifier(relationship->joinTable->name), source ? QStringLiteral("Z_SOURCE") : QStringLiteral("Z_TARGET"));
            if (!connection.run(sql, {key}, error))
                return false;
        }
    }

    for (auto it = m_joinChanges.cbegin(); it != m_joinChanges.cend(); ++it) {
        const JoinChange& change = it.key();
        if (change.source->isDeleted() || change.target->isDeleted() || change.source->m_invalid || change.target->m_invalid)
            continue;
        const QString sql = it.value() ? QStringLiteral("INSERT OR IGNORE INTO %1 (Z_SOURCE, Z_TARGET) VALUES (?, ?)")
                                       : QStringLiteral("DELETE FROM %1 WHERE Z_SOURCE = ? AND Z_TARGET = ?");
        if (!connection.run(sql.arg(quotedIdentifier(change.table->name)), {keyOf(change.source), keyOf(change.target)}, error))
            return false;
    }
    return true;
}

bool Context::save(foundation::Error* error)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    Q_EMIT willSave();
    processPendingChanges();
    if (!hasChanges())
        return true;
    if (!validateChanges(error))
        return false;

    QHash<ManagedObject*, qint64> newKeys;
    // Kept also when the caller wants none: a failure that concerns the file is reported.
    foundation::Error failure;
    const bool written = m_coordinator->withWritableStore(
        [&](SqliteStore& store) {
            sqlite::Transaction transaction(store.connection());
            return transaction.begin(&failure) && writeChanges(store, newKeys, &failure) && transaction.commit(&failure);
        },
        &failure);
    // A failed transaction was rolled back: the file is as it was and every change stays here.
    if (!written) {
        if (error)
            *error = failure;
        m_coordinator->noteFailedWrite(failure);
        return false;
    }

    m_coordinator->noteSucceededWrite();
    applyKeys(newKeys);
    ChangeSet saved;
    saved.inserted = unsavedInsertedObjects();
    saved.updated = unsavedUpdatedObjects();
    saved.deleted = unsavedDeletedObjects();
    for (ManagedObject* object : m_deleted.list()) {
        m_registered.remove(object->objectID());
        if (object->m_inserted) {
            object->m_invalid = true;
            saved.invalidated.append(object);
        }
        object->clearChangeState();
    }
    for (const ObjectSet* set : {&m_inserted, &m_updated}) {
        for (ManagedObject* object : set->list())
            object->clearChangeState();
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_pendingByEntity.clear();
    m_joinChanges.clear();
    // Sent once the context is consistent again, so that a handler may save in turn.
    Q_EMIT didSave(saved);
    return true;
}

} // namespace store
