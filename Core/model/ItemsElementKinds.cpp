// The element kinds that are nothing but their items.
#include "CalendarElement.h"
#include "ChatElement.h"
#include "NewsElement.h"
#include "WebsitesElement.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(ChatElement, Element)
STORE_DEFINE_ENTITY(CalendarElement, Element)
STORE_DEFINE_ENTITY(NewsElement, Element)
STORE_DEFINE_ENTITY(WebsitesElement, Element)
