#include "PersonsElementItem.h"

#include "Person.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(PersonsElementItem, store::ManagedObject)

bool PersonsElementItem::deleteIfUnreferencedIncludingPerson(bool includingPerson)
{
    if (!toMany(QStringLiteral("chats")).isEmpty() || !toMany(QStringLiteral("mails")).isEmpty())
        return false;
    Person* formerPerson = person();
    // Unlinked first, so that the person's items no longer count this one.
    setPerson(nullptr);
    store::Context* context = managedObjectContext();
    context->deleteObject(this);
    if (includingPerson && formerPerson && !formerPerson->isReferenced())
        context->deleteObject(formerPerson);
    return true;
}
