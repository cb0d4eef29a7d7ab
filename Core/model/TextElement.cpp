#include "TextElement.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(TextElement, Element)
