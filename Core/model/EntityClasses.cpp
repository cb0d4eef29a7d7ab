// Defines and registers the entity classes of the diary library under their names.
#include "Day.h"
#include "Diary.h"
#include "Element.h"
#include "File.h"
#include "MailElement.h"
#include "MailElementItem.h"
#include "MailFile.h"
#include "TextElement.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Diary, store::ManagedObject)
STORE_DEFINE_ENTITY(Day, store::ManagedObject)
STORE_DEFINE_ENTITY(Element, store::ManagedObject)
STORE_DEFINE_ENTITY(TextElement, Element)
STORE_DEFINE_ENTITY(MailElement, Element)
STORE_DEFINE_ENTITY(MailElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(File, store::ManagedObject)
STORE_DEFINE_ENTITY(MailFile, File)
