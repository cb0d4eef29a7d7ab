#include "Bookmark.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Bookmark, store::ManagedObject)
