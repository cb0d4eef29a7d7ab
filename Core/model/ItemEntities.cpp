// The item and record entities whose behaviour is all in their accessors.
#include "CalendarModification.h"
#include "NewsElement.h"
#include "NewsElementItem.h"
#include "WebsitesDomain.h"
#include "WebsitesElement.h"
#include "WebsitesElementItem.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(NewsElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(WebsitesElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(WebsitesDomain, store::ManagedObject)
STORE_DEFINE_ENTITY(CalendarModification, store::ManagedObject)
