#include "ApplicationsUsageElement.h"

#include "Application.h"
#include "ApplicationsUsageElementItem.h"
#include "FirstMatch.h"
#include "WholeSeconds.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(ApplicationsUsageElement, Element)
STORE_DEFINE_ENTITY(ApplicationsUsageElementItem, store::ManagedObject)

ApplicationsUsageElementItem* ApplicationsUsageElement::itemForApplication(Application* application)
{
    store::Context* context = managedObjectContext();
    if (auto* known = firstMatchOf<ApplicationsUsageElementItem>(
            *context, store::Predicate::withFormat(QStringLiteral("element=%@ AND application=%@"), this, application), *this,
            QStringLiteral("unable to fetch application usage items")))
        return known;
    ApplicationsUsageElementItem* item = ApplicationsUsageElementItem::insert(context);
    item->setElement(this);
    item->setApplication(application);
    return item;
}

void ApplicationsUsageElementItem::addActiveSeconds(double seconds)
{
    setActiveDuration(addedWholeSeconds(activeDuration(), seconds));
}

void ApplicationsUsageElementItem::addLaunchedSeconds(double seconds)
{
    setLaunchedDuration(addedWholeSeconds(launchedDuration(), seconds));
}
