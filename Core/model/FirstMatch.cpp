#include "FirstMatch.h"

#include "Core/logging/LoggingAdditions.h"

#include "platform/objectstore/Context.h"

store::ManagedObject* firstMatch(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                 const LoggingAdditions& asker, const QString& failureFormat)
{
    store::FetchRequest request;
    request.entity = entityClass.entityIn(&context);
    request.predicate = predicate;
    foundation::Error error;
    const std::optional<QList<store::ManagedObject*>> found = context.execute(request, &error);
    if (!found)
        asker.throwError(failureFormat, error);
    return found->isEmpty() ? nullptr : found->first();
}
