// Day: finding or making the day's element of a kind.
#include "Day.h"

#include "Element.h"

#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

Element* Day::elementOfClass(const store::EntityClass& kind, Creation creation, FetchFailure failure)
{
    store::Context& context = *managedObjectContext();
    const store::Predicate predicate = store::Predicate::withFormat(QStringLiteral("day=%@"), this);
    store::ManagedObject* found = nullptr;
    if (failure == FetchFailure::UnableToFetchElement) {
        store::FetchRequest request;
        request.entity = kind.entityIn(&context);
        request.predicate = predicate;
        request.includesSubentities = false;
        const std::optional<QList<store::ManagedObject*>> result = context.execute(request);
        if (!result)
            throwError(QStringLiteral("unable to fetch element"));
        found = result->value(0);
    } else {
        found = ContextAdditions::fetchObject(context, kind, predicate);
    }
    if (found)
        return static_cast<Element*>(found);
    if (creation == Creation::OnlyIfExists)
        return nullptr;
    auto* element = static_cast<Element*>(context.insertNewObject(kind.name()));
    element->setDay(this);
    return element;
}
