#include "DayPaths.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"

namespace DayPaths {

QSet<store::ObjectID> idsAlongPath(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                   const QString& path)
{
    store::FetchRequest request;
    request.entity = entityClass.entityIn(&context);
    request.predicate = predicate;
    // Objects of exactly the class, as the engine's other fetches.
    request.includesSubentities = false;
    foundation::Error why;
    const std::optional<QList<store::ObjectID>> ids = context.fetchObjectIDs(request, path, &why);
    if (!ids)
        ClassLogger(context.description()).throwError(QStringLiteral("fetch error: %@"), why);
    return QSet<store::ObjectID>(ids->cbegin(), ids->cend());
}

} // namespace DayPaths
