// Day: finding or making the day's element of a kind.
#include "Day.h"

#include "Element.h"
#include "FirstMatch.h"

#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

Element* Day::elementOfClass(const store::EntityClass& kind, Creation creation, FetchFailure failure)
{
    store::Context& context = *managedObjectContext();
    const store::Predicate predicate = store::Predicate::withFormat(QStringLiteral("day=%@"), this);
    store::ManagedObject* found = failure == FetchFailure::UnableToFetchElement
                                      ? firstMatch(context, kind, predicate, *this, QStringLiteral("unable to fetch element"))
                                      : ContextAdditions::fetchObject(context, kind, predicate);
    if (found)
        return static_cast<Element*>(found);
    if (creation == Creation::OnlyIfExists)
        return nullptr;
    auto* element = static_cast<Element*>(context.insertNewObject(kind.name()));
    element->setDay(this);
    return element;
}
