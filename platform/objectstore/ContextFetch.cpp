#include "Context.h"
#include "SqlTranslator.h"

#include "platform/foundation/PlatformLog.h"

#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace store {
namespace {

QString selectColumns(const TableLayout& table)
{
    QString columns = QStringLiteral("t0.Z_PK, t0.Z_ENT");
    for (const QString& column : table.columns)
        columns += QStringLiteral(", t0.") + sqlite::quotedIdentifier(column);
    return columns;
}

int compareForSort(const ManagedObject* a, const ManagedObject* b, const QList<SortDescriptor>& sortDescriptors)
{
    if (const int order = compareBySortDescriptors(*a, *b, sortDescriptors); order != 0)
        return order;
    // Saved rows in key order, then unsaved objects in the order they were made.
    const ObjectID& x = a->objectID();
    const ObjectID& y = b->objectID();
    if (x.isTemporary() != y.isTemporary())
        return x.isTemporary() ? 1 : -1;
    if (x.isTemporary())
        return x.temporaryNumber() < y.temporaryNumber() ? -1 : (x.temporaryNumber() > y.temporaryNumber() ? 1 : 0);
    return x.primaryKey() < y.primaryKey() ? -1 : (x.primaryKey() > y.primaryKey() ? 1 : 0);
}

} // namespace

ManagedObject* Context::objectForRow(const sqlite::Statement& row, const QString& identifier, QList<ManagedObject*>& awoken)
{
    const Entity* entity = model().entityForNumber(int(row.int64(1)));
    if (!entity)
        return nullptr;
    const ObjectID id = ObjectID::permanent(entity, row.int64(0), identifier);
    ManagedObject* object = m_registered.value(id);
    // Registered objects keep what they hold; only faults take the row's values.
    if (object && !object->m_fault)
        return object;
    std::vector<QVariant> attributes(entity->attributes().size());
    for (const Attribute* attribute : entity->attributes())
        attributes[attribute->slot] = row.value(2 + entity->attributeColumns().at(attribute->slot), attribute->type);
    std::vector<ManagedObject::ToOneSlot> toOnes(entity->toOneCount());
    for (const Relationship* relationship : entity->relationships()) {
        if (relationship->toMany)
            continue;
        const int column = 2 + entity->toOneColumns().at(relationship->slot);
        toOnes[relationship->slot].key = row.isNull(column) ? 0 : row.int64(column);
    }
    if (!object)
        object = makeObject(*entity, id);
    else if (&object->entity() != entity)
        object->attach(this, entity, id);
    object->loadValues(std::move(attributes), std::move(toOnes));
    awoken.append(object);
    return object;
}

bool Context::readRows(const QString& sql, const QVariantList& bindings, const std::function<bool(const sqlite::Statement& row)>& handler,
                       foundation::Error* error, Statements statements)
{
    return m_coordinator->withStore(
        [&](SqliteStore& store) {
            sqlite::Connection& connection = store.connection();
            sqlite::Statement statement = statements == Statements::Kept ? connection.prepare(sql, error)
                : statements == Statements::Recent                       ? connection.prepareRecent(sql, error)
                                                                         : connection.prepareOnce(sql, error);
            if (!statement.isValid())
                return false;
            statement.bindAll(bindings);
            int result = SQLITE_ROW;
            while ((result = statement.step()) == SQLITE_ROW) {
                if (!handler(statement))
                    return true;
            }
            if (result == SQLITE_DONE)
                return true;
            if (error)
                *error = store.connection().lastError(QStringLiteral("fetch failed"));
            return false;
        },
        error);
}

bool Context::readObjects(const QString& sql, const QVariantList& bindings, QList<ManagedObject*>& objects, foundation::Error* error)
{
    const QString identifier = storeIdentifier();
    QList<ManagedObject*> awoken;
    const bool done = readRows(
        sql, bindings,
        [&](const sqlite::Statement& row) {
            if (ManagedObject* object = objectForRow(row, identifier, awoken))
                objects.append(object);
            return true;
        },
        error, Statements::Recent);
    // Hooks run once the whole result is known: they may fetch themselves.
    for (ManagedObject* object : std::as_const(awoken))
        object->awakeFromFetch();
    return done;
}

void Context::fireFault(ManagedObject* object)
{
    const TableLayout& table = object->entity().table();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.Z_PK = ?").arg(selectColumns(table), sqlite::quotedIdentifier(table.name));
    QList<ManagedObject*> objects;
    foundation::Error error;
    const bool found = readObjects(sql, {object->objectID().primaryKey()}, objects, &error) && !objects.isEmpty();
    // A vanished row leaves the values nil rather than asking again at every access.
    object->m_fault = false;
    if (!found)
        qCWarning(foundation::lcPlatform).noquote() << "could not fulfil a fault for" << object->objectID().description() << error.description();
}

void Context::prefetch(const QList<ManagedObject*>& objects, const QStringList& keyPaths)
{
    // Enough keys for one read, well below what SQLite takes in one statement.
    constexpr qsizetype keysPerRead = 5000;
    for (const QString& keyPath : keyPaths) {
        QList<ManagedObject*> current = objects;
        for (const QString& step : keyPath.split(QLatin1Char('.'))) {
            QList<ManagedObject*> next;
            QSet<const ManagedObject*> seen;
            QHash<const Entity*, QStringList> faults;
            for (ManagedObject* object : std::as_const(current)) {
                const Relationship* relationship = object->entity().relationship(step);
                if (!relationship || relationship->toMany)
                    continue;
                ManagedObject* target = object->resolveToOne(*relationship);
                if (!target || seen.contains(target))
                    continue;
                seen.insert(target);
                next.append(target);
                if (target->m_fault)
                    faults[&target->entity()].append(QString::number(target->objectID().primaryKey()));
            }
            for (auto group = faults.cbegin(); group != faults.cend(); ++group) {
                const TableLayout& table = group.key()->table();
                for (qsizetype first = 0; first < group.value().size(); first += keysPerRead) {
                    // Keys the layer made, written as numbers.
                    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.Z_PK IN (%3)")
                                            .arg(selectColumns(table), sqlite::quotedIdentifier(table.name),
                                                 group.value().mid(first, keysPerRead).join(QLatin1Char(',')));
                    QList<ManagedObject*> read;
                    foundation::Error error;
                    if (!readObjects(sql, {}, read, &error))
                        qCWarning(foundation::lcPlatform).noquote() << "could not read ahead along" << keyPath << error.description();
                }
            }
            current = std::move(next);
        }
    }
}

QList<ManagedObject*> Context::pendingObjects(const QList<const Entity*>& entities) const
{
    QList<ManagedObject*> result;
    for (const Entity* entity : entities) {
        const auto pending = m_pendingByEntity.constFind(entity);
        if (pending != m_pendingByEntity.cend())
            result.append(pending->list());
    }
    return result;
}

void Context::sortInMemory(QList<ManagedObject*>& objects, const QList<SortDescriptor>& sortDescriptors) const
{
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const ManagedObject* a, const ManagedObject* b) { return compareForSort(a, b, sortDescriptors) < 0; });
}

QList<const Entity*> FetchRequest::entitiesRead() const
{
    if (!entity)
        return {};
    const QList<const Entity*> family = entity->selfAndDescendants();
    if (onlyEntities.isEmpty())
        return includesSubentities ? family : QList<const Entity*>{entity};
    QList<const Entity*> chosen;
    for (const Entity* only : onlyEntities) {
        if (family.contains(only) && !chosen.contains(only))
            chosen.append(only);
    }
    return chosen;
}

std::optional<QList<ManagedObject*>> Context::fetch(const FetchRequest& request, foundation::Error* error)
{
    if (!request.entity || &request.entity->model() != &model()) {
        if (error)
            *error = StoreError::make(StoreError::InvalidFetch, QStringLiteral("A fetch request must have an entity of the context's model."));
        return std::nullopt;
    }
    const QList<const Entity*> entities = request.entitiesRead();
    if (entities.isEmpty())
        return QList<ManagedObject*>();
    SqlTranslator translator(*request.entity);
    const SqlTranslator::Result where = translator.translate(request.predicate);
    const SqlTranslator::Result order = translator.translateSort(request.sortDescriptors);
    for (const SqlTranslator::Result* result : {&where, &order}) {
        if (result->status == SqlTranslator::Status::Invalid) {
            if (error)
                *error = StoreError::make(StoreError::InvalidFetch, result->error);
            return std::nullopt;
        }
    }
    const QList<ManagedObject*> pending = pendingObjects(entities);
    const bool filtersInSql = where.status == SqlTranslator::Status::Translated;
    const bool sortsInSql = order.status == SqlTranslator::Status::Translated;
    const bool complete = filtersInSql && sortsInSql && pending.isEmpty();

    const TableLayout& table = request.entity->table();
    QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4")
                      .arg(selectColumns(table), sqlite::quotedIdentifier(table.name), translator.joins(), SqlTranslator::entityRestriction(entities, translator.picksRowsByIndex()));
    if (filtersInSql)
        sql += QStringLiteral(" AND (%1)").arg(where.sql);
    if (sortsInSql && !request.sortDescriptors.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.sql;
    if (complete && request.fetchLimit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(request.fetchLimit);

    QList<ManagedObject*> rows;
    if (!readObjects(sql, filtersInSql ? where.bindings : QVariantList(), rows, error))
        return std::nullopt;
    if (complete) {
        prefetch(rows, request.relationshipKeyPathsForPrefetching);
        return rows;
    }

    // Saved rows as SQL saw them, corrected by what changed here and not yet saved.
    QList<ManagedObject*> result;
    for (ManagedObject* object : std::as_const(rows)) {
        if (object->isDeleted() || object->m_updated || object->m_inserted)
            continue;
        if (filtersInSql || request.predicate.evaluate(*object))
            result.append(object);
    }
    for (ManagedObject* object : pending) {
        if (!object->isDeleted() && !object->m_invalid && (object->m_inserted || object->m_updated) && request.predicate.evaluate(*object))
            result.append(object);
    }
    if (!request.sortDescriptors.isEmpty() || !pending.isEmpty())
        sortInMemory(result, request.sortDescriptors);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
    prefetch(result, request.relationshipKeyPathsForPrefetching);
    return result;
}

std::optional<QList<ManagedObject*>> Context::execute(const FetchRequest& request, foundation::Error* error)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    processPendingChanges();
    std::optional<QList<ManagedObject*>> found = fetch(request, error);
    if (found)
        handedOut(*found);
    return found;
}

std::optional<qint64> Context::count(const FetchRequest& request, foundation::Error* error)
{
    processPendingChanges();
    if (request.entity && &request.entity->model() == &model()) {
        const QList<const Entity*> entities = request.entitiesRead();
        if (entities.isEmpty())
            return 0;
        SqlTranslator translator(*request.entity);
        const SqlTranslator::Result where = translator.translate(request.predicate);
        if (where.status == SqlTranslator::Status::Translated && pendingObjects(entities).isEmpty()) {
            const TableLayout& table = request.entity->table();
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 t0 %2 WHERE %3 AND (%4)")
                                    .arg(sqlite::quotedIdentifier(table.name), translator.joins(), SqlTranslator::entityRestriction(entities, translator.picksRowsByIndex()), where.sql);
            qint64 total = 0;
            const bool done = readRows(
                sql, where.bindings,
                [&total](const sqlite::Statement& row) {
                    total = row.int64(0);
                    return false;
                },
                error);
            if (!done)
                return std::nullopt;
            return request.fetchLimit > 0 ? std::min(total, request.fetchLimit) : total;
        }
    }
    const std::optional<QList<ManagedObject*>> objects = fetch(request, error);
    if (!objects)
        return std::nullopt;
    return objects->size();
}

std::optional<QList<ObjectID>> Context::fetchObjectIDs(const FetchRequest& request, const QString& keyPath, foundation::Error* error)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    processPendingChanges();
    if (!request.entity || &request.entity->model() != &model()) {
        if (error)
            *error = StoreError::make(StoreError::InvalidFetch, QStringLiteral("A fetch request must have an entity of the context's model."));
        return std::nullopt;
    }
    const QList<const Entity*> entities = request.entitiesRead();
    if (entities.isEmpty())
        return QList<ObjectID>();
    SqlTranslator translator(*request.entity);
    SqlTranslator::ObjectColumns columns;
    const SqlTranslator::Result path = translator.translateObjectPath(keyPath, columns);
    const SqlTranslator::Result where = translator.translate(request.predicate);
    for (const SqlTranslator::Result* result : {&path, &where}) {
        if (result->status == SqlTranslator::Status::Invalid) {
            if (error)
                *error = StoreError::make(StoreError::InvalidFetch, result->error);
            return std::nullopt;
        }
    }
    const QStringList steps = keyPath.isEmpty() ? QStringList() : keyPath.split(QLatin1Char('.'));
    // An unsaved change of any object on the way may lead somewhere the store does not know of.
    QList<const Entity*> onTheWay = entities;
    const Entity* entity = request.entity;
    for (const QString& step : steps) {
        entity = entity->relationship(step)->destination;
        onTheWay += entity->selfAndDescendants();
    }
    if (where.status != SqlTranslator::Status::Translated || !pendingObjects(onTheWay).isEmpty())
        return objectIDsInMemory(request, steps, error);

    const TableLayout& table = request.entity->table();
    const QString sql = QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 t0 %4 WHERE %5 AND (%6) AND %1 IS NOT NULL")
                            .arg(columns.key, columns.entityNumber, sqlite::quotedIdentifier(table.name), translator.joins(),
                                 SqlTranslator::entityRestriction(entities, translator.picksRowsByIndex()), where.sql);
    const QString identifier = storeIdentifier();
    QList<ObjectID> ids;
    const bool done = readRows(
        sql, where.bindings,
        [&](const sqlite::Statement& row) {
            if (const Entity* found = model().entityForNumber(int(row.int64(1))))
                ids.append(ObjectID::permanent(found, row.int64(0), identifier));
            return true;
        },
        error);
    if (!done)
        return std::nullopt;
    return ids;
}

std::optional<QList<ObjectID>> Context::objectIDsInMemory(const FetchRequest& request, const QStringList& path, foundation::Error* error)
{
    FetchRequest unordered = request;
    unordered.sortDescriptors.clear();
    unordered.fetchLimit = 0;
    const std::optional<QList<ManagedObject*>> objects = fetch(unordered, error);
    if (!objects)
        return std::nullopt;
    QList<ObjectID> ids;
    QSet<const ManagedObject*> seen;
    for (ManagedObject* object : *objects) {
        ManagedObject* target = object;
        for (qsizetype step = 0; target && step < path.size(); ++step)
            target = target->resolveToOne(*target->entity().relationship(path.at(step)));
        if (target && !target->isDeleted() && !seen.contains(target)) {
            seen.insert(target);
            ids.append(target->objectID());
        }
    }
    return ids;
}

std::optional<bool> Context::storedToManyIsEmpty(const ManagedObject* owner, const Relationship& relationship)
{
    const Relationship& inverse = *relationship.inverse;
    if (inverse.toMany || owner->objectID().isTemporary())
        return std::nullopt;
    const qint64 ownerKey = owner->objectID().primaryKey();
    const QList<const Entity*> members = relationship.destination->selfAndDescendants();
    // Members changed here and not yet saved count as they are now, the others as stored.
    for (ManagedObject* object : pendingObjects(members)) {
        if (object->isDeleted() || object->m_invalid || object->m_fault)
            continue;
        const ManagedObject::ToOneSlot& slot = object->m_toOnes[inverse.slot];
        if (slot.object ? slot.object == owner : slot.key == ownerKey)
            return false;
    }
    const TableLayout& table = relationship.destination->table();
    const QString sql = QStringLiteral("SELECT t0.Z_PK, t0.Z_ENT FROM %1 t0 WHERE %2 AND t0.%3 = ?")
                            .arg(sqlite::quotedIdentifier(table.name), SqlTranslator::entityRestriction(members, true), sqlite::quotedIdentifier(inverse.column));
    const QString identifier = storeIdentifier();
    bool empty = true;
    foundation::Error error;
    const bool done = readRows(
        sql, {ownerKey},
        [&](const sqlite::Statement& row) {
            const Entity* found = model().entityForNumber(int(row.int64(1)));
            const ManagedObject* registered = found ? m_registered.value(ObjectID::permanent(found, row.int64(0), identifier)) : nullptr;
            if (!registered || !registered->hasChanges())
                empty = false;
            return empty;
        },
        &error, Statements::Kept);
    if (!done) {
        qCWarning(foundation::lcPlatform).noquote() << "could not count" << relationship.name << "of" << owner->description() << error.description();
        return std::nullopt;
    }
    return empty;
}

void Context::loadToMany(ManagedObject* owner, const Relationship& relationship)
{
    ManagedObject::ToManySlot& slot = owner->toManySlot(relationship);
    QList<ManagedObject*> members;
    foundation::Error error;
    bool loaded = true;
    const Relationship& inverse = *relationship.inverse;
    if (!inverse.toMany) {
        FetchRequest request;
        request.entity = relationship.destination;
        request.predicate = Predicate::comparison(Expression::keyPath(inverse.name), Expression::constant(Predicate::objectArgument(owner)),
                                                  ComparisonOperator::EqualTo);
        const std::optional<QList<ManagedObject*>> result = fetch(request, &error);
        loaded = result.has_value();
        members = result.value_or(QList<ManagedObject*>());
    } else {
        if (!owner->objectID().isTemporary()) {
            const JoinTable& join = *relationship.joinTable;
            const bool ownerIsSource = join.sourceSide == &relationship;
            const TableLayout& table = relationship.destination->table();
            const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 JOIN %3 j ON j.%4 = t0.Z_PK WHERE j.%5 = ?")
                                    .arg(selectColumns(table), sqlite::quotedIdentifier(table.name), sqlite::quotedIdentifier(join.name),
                                         ownerIsSource ? QStringLiteral("Z_TARGET") : QStringLiteral("Z_SOURCE"),
                                         ownerIsSource ? QStringLiteral("Z_SOURCE") : QStringLiteral("Z_TARGET"));
            loaded = readObjects(sql, {owner->objectID().primaryKey()}, members, &error);
        }
        for (auto it = m_joinChanges.cbegin(); it != m_joinChanges.cend(); ++it) {
            if (it.key().table != relationship.joinTable)
                continue;
            const bool ownerIsSource = it.key().table->sourceSide == &relationship;
            if ((ownerIsSource ? it.key().source : it.key().target) != owner)
                continue;
            ManagedObject* member = ownerIsSource ? it.key().target : it.key().source;
            if (it.value() && !members.contains(member))
                members.append(member);
            else if (!it.value())
                members.removeOne(member);
        }
        members.removeIf([](const ManagedObject* member) { return member->isDeleted(); });
    }
    if (!loaded)
        qCWarning(foundation::lcPlatform).noquote() << "could not load" << relationship.name << "of" << owner->description() << error.description();
    slot.members.clear();
    for (ManagedObject* member : std::as_const(members))
        slot.members.insert(member);
    slot.loaded = loaded;
}

} // namespace store
