#include "ContextAdditions.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LoggingAdditions.h"

namespace {

// Lines of the helpers name the context (or object) they work for.
ClassLogger loggerFor(const store::Context& context)
{
    return ClassLogger(context.description());
}

} // namespace

namespace ContextAdditions {

QList<store::ManagedObject*> fetchObjects(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                          bool idsOnly, qint64 limit)
{
    const ClassLogger logger = loggerFor(context);
    if (!entityClass.answersEntityDescription())
        logger.throwError(QStringLiteral("fetch error: object doesn't responds to selector 'entityDescriptionInManagedObjectContext:'"));
    store::FetchRequest request;
    request.entity = entityClass.entityIn(&context);
    request.predicate = predicate;
    if (limit != noLimit)
        request.fetchLimit = limit;
    if (!idsOnly) {
        request.includesSubentities = false;
        request.includesPropertyValues = false;
    }
    foundation::Error error;
    const std::optional<QList<store::ManagedObject*>> result = context.execute(request, &error);
    if (!result)
        logger.throwError(QStringLiteral("fetch error: %@"), error);
    return *result;
}

QList<store::ManagedObject*> fetchObjectsIdsOnly(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                                 bool idsOnly)
{
    return fetchObjects(context, entityClass, predicate, idsOnly, noLimit);
}

QList<store::ManagedObject*> fetchObjectsLimit(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                               qint64 limit)
{
    return fetchObjects(context, entityClass, predicate, false, limit);
}

QList<store::ManagedObject*> fetchObjects(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate)
{
    return fetchObjects(context, entityClass, predicate, false, noLimit);
}

store::ManagedObject* fetchObject(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate, bool idsOnly)
{
    const QList<store::ManagedObject*> objects = fetchObjects(context, entityClass, predicate, idsOnly, noLimit);
    return objects.isEmpty() ? nullptr : objects.first();
}

store::ManagedObject* objectWithURI(store::Context& context, const QUrl& uri)
{
    const store::ObjectID id = context.persistentStoreCoordinator()->objectIDForURIRepresentation(uri);
    return id.isValid() ? objectWithObjectID(context, id) : nullptr;
}

store::ManagedObject* objectWithObjectID(store::Context& context, const store::ObjectID& id)
{
    store::ManagedObject* object = context.objectWithID(id);
    if (!object || !object->isFault())
        return object;
    // A fault of a row that is gone would never fire: ask the store whether it is there, as
    // a fetch would after the pending deletions.
    context.processPendingChanges();
    return context.existingObjectWithID(id);
}

bool save(store::Context& context)
{
    return save(context, nullptr);
}

bool save(store::Context& context, foundation::Error* failure)
{
    const ClassLogger logger = loggerFor(context);
    logger.info(QStringLiteral("saving ..."));
    if (!context.commitEditing()) {
        const QString text = QStringLiteral("cannot save because there are still uncommitted pending edits");
        logger.error(text);
        if (failure)
            *failure = ErrorAdditions::errorWithDescription(text);
        return false;
    }
    if (!context.hasChanges()) {
        logger.info(QStringLiteral("there are no unsaved changes"));
    } else {
        foundation::Error error;
        const bool saved = context.save(&error);
        if (!saved && failure)
            *failure = error;
        if (!saved) {
            const QList<foundation::Error> detailed = error.errorsForKey(foundation::ErrorKey::DetailedErrors);
            if (!detailed.isEmpty()) {
                logger.error(QStringLiteral("%d detailed errors saving database: %@"), detailed.size(), error);
                for (qsizetype i = 0; i < detailed.size(); ++i) {
                    logger.error(QStringLiteral("error %i: %@"), i + 1, detailed.at(i));
                    if (!detailed.at(i).userInfo().isEmpty())
                        logger.error(QStringLiteral("error %i details: %@"), i + 1, detailed.at(i).userInfo());
                }
            } else {
                logger.error(QStringLiteral("error saving database: %@, userInfo: %@"), error, error.userInfo());
            }
            return false;
        }
    }
    logger.info(QStringLiteral("successfully saved"));
    return true;
}

bool saveAndRollbackOnError(store::Context& context)
{
    if (save(context))
        return true;
    loggerFor(context).info(QStringLiteral("rollback"));
    context.rollback();
    return false;
}

} // namespace ContextAdditions

namespace ManagedObjectAdditions {

QList<store::ManagedObject*> fetchObjects(const store::ManagedObject& object, const store::EntityClass& entityClass, const store::Predicate& predicate)
{
    return ContextAdditions::fetchObjects(*object.managedObjectContext(), entityClass, predicate);
}

QList<store::ManagedObject*> fetchObjectsLimit(const store::ManagedObject& object, const store::EntityClass& entityClass,
                                               const store::Predicate& predicate, qint64 limit)
{
    return ContextAdditions::fetchObjectsLimit(*object.managedObjectContext(), entityClass, predicate, limit);
}

store::ManagedObject* fetchObject(const store::ManagedObject& object, const store::EntityClass& entityClass, const store::Predicate& predicate)
{
    return ContextAdditions::fetchObject(*object.managedObjectContext(), entityClass, predicate);
}

QUrl objectUrl(store::ManagedObject& object)
{
    const ClassLogger logger(object.description());
    if (object.objectID().isTemporary()) {
        foundation::Error error;
        if (!object.managedObjectContext()->obtainPermanentIDs({&object}, &error)) {
            logger.error(QStringLiteral("error obtaining permanent ID: %@"), error);
            return {};
        }
    }
    if (object.objectID().isTemporary()) {
        logger.error(QStringLiteral("ID is still temporary"));
        return {};
    }
    return object.objectID().uriRepresentation();
}

} // namespace ManagedObjectAdditions
