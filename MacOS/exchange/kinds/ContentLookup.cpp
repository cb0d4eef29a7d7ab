#include "ContentLookup.h"

#include "platform/objectstore/Context.h"
#include "platform/objectstore/EntityClass.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"

namespace ContentLookup {

namespace {

store::Predicate compare(const QString& key, const QVariant& value, store::ComparisonOperator op)
{
    return store::Predicate::comparison(store::Expression::keyPath(key), store::Expression::constant(value), op);
}

} // namespace

store::Predicate equalTo(const QString& key, const QVariant& value)
{
    return compare(key, value, store::ComparisonOperator::EqualTo);
}

store::Predicate equalTo(const QString& key, const store::ManagedObject* object)
{
    return compare(key, store::Predicate::objectArgument(object), store::ComparisonOperator::EqualTo);
}

store::Predicate withinASecond(const QString& key, const QDateTime& time)
{
    if (!time.isValid())
        return equalTo(key, QVariant());
    return store::Predicate::conjunction({compare(key, time.addSecs(-1), store::ComparisonOperator::GreaterThanOrEqualTo),
                                          compare(key, time.addSecs(1), store::ComparisonOperator::LessThanOrEqualTo)});
}

std::optional<store::ManagedObject*> first(store::Context* context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                           foundation::Error* failure)
{
    store::FetchRequest request;
    request.entity = entityClass.entityIn(context);
    request.predicate = predicate;
    request.fetchLimit = 1;
    request.includesSubentities = false;
    const std::optional<QList<store::ManagedObject*>> found = context->execute(request, failure);
    if (!found)
        return std::nullopt;
    return found->isEmpty() ? nullptr : found->first();
}

} // namespace ContentLookup
