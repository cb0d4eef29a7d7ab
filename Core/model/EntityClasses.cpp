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

// Sidebar objects: bookmarks, diagrams and saved searches.
#include "Bookmark.h"
#include "Diagram.h"
#include "PredicateSearch.h"
#include "Search.h"

STORE_DEFINE_ENTITY(Diary, store::ManagedObject)
STORE_DEFINE_ENTITY(Day, store::ManagedObject)
STORE_DEFINE_ENTITY(Element, store::ManagedObject)
STORE_DEFINE_ENTITY(TextElement, Element)
STORE_DEFINE_ENTITY(MailElement, Element)
STORE_DEFINE_ENTITY(MailElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(File, store::ManagedObject)
STORE_DEFINE_ENTITY(MailFile, File)

// Sidebar objects: bookmarks, diagrams and saved searches.
STORE_DEFINE_ENTITY(Bookmark, store::ManagedObject)
STORE_DEFINE_ENTITY(Diagram, store::ManagedObject)
// The abstract base of the searches has no entity description of its own: fetches name its kinds.
const store::EntityClass& Search::staticEntityClass()
{
    static const store::EntityClass entityClass(QStringLiteral("Search"), &store::ManagedObject::staticEntityClass(),
                                                [] { return std::unique_ptr<store::ManagedObject>(new Search); }, false);
    return entityClass;
}
[[maybe_unused]] static const bool registeredSearch = [] {
    store::EntityClassRegistry::shared().registerClass(&Search::staticEntityClass());
    return true;
}();
STORE_DEFINE_ENTITY(PredicateSearch, Search)
