#include "ContentLookup.h"

#include "platform/objectstore/Context.h"
#include "platform/objectstore/EntityClass.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"

#include <cstdlib>

namespace ContentLookup {

namespace {

store::Predicate compare(const QString& key, const QVariant& value, store::ComparisonOperator op)
{
    return store::Predicate::comparison(store::Expression::keyPath(key), store::Expression::constant(value), op);
}

} // namespace

std::optional<QHash<QString, store::ManagedObject*>> byName(store::Context* context, const store::EntityClass& entityClass, const store::ManagedObject* diary,
                                                            const QString& key, const QStringList& names, foundation::Error* failure)
{
    QHash<QString, store::ManagedObject*> found;
    if (names.isEmpty())
        return found;
    QVariantList values;
    values.reserve(names.size());
    for (const QString& name : names)
        values.append(name);
    store::FetchRequest request;
    request.entity = entityClass.entityIn(context);
    request.predicate = store::Predicate::conjunction({compare(QStringLiteral("diary"), store::Predicate::objectArgument(diary), store::ComparisonOperator::EqualTo),
                                                       compare(key, values, store::ComparisonOperator::In)});
    request.includesSubentities = false;
    const std::optional<QList<store::ManagedObject*>> objects = context->execute(request, failure);
    if (!objects)
        return std::nullopt;
    for (store::ManagedObject* object : *objects) {
        const QString name = object->value(key).toString();
        if (!found.contains(name))
            found.insert(name, object);
    }
    return found;
}

bool isWithinASecond(const QDateTime& local, const QDateTime& archived)
{
    if (!local.isValid() || !archived.isValid())
        return local.isValid() == archived.isValid();
    return std::abs(local.msecsTo(archived)) <= 1000;
}

} // namespace ContentLookup
