// The elements that tag a day with shared names (topics, places, persons), their items and records.
#include "Person.h"
#include "PersonsElement.h"
#include "PersonsElementItem.h"
#include "Place.h"
#include "PlaceElement.h"
#include "PlaceElementItem.h"
#include "Topic.h"
#include "TopicElement.h"
#include "TopicElementItem.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Topic, store::ManagedObject)
STORE_DEFINE_ENTITY(TopicElement, Element)
STORE_DEFINE_ENTITY(TopicElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(Place, store::ManagedObject)
STORE_DEFINE_ENTITY(PlaceElement, Element)
STORE_DEFINE_ENTITY(PlaceElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(Person, store::ManagedObject)
STORE_DEFINE_ENTITY(PersonsElement, Element)

const store::EntityClass& TopicElement::recordClass() const
{
    return Topic::staticEntityClass();
}

const store::EntityClass& TopicElement::itemClass() const
{
    return TopicElementItem::staticEntityClass();
}

const store::EntityClass& PlaceElement::recordClass() const
{
    return Place::staticEntityClass();
}

const store::EntityClass& PlaceElement::itemClass() const
{
    return PlaceElementItem::staticEntityClass();
}

const store::EntityClass& PersonsElement::recordClass() const
{
    return Person::staticEntityClass();
}

const store::EntityClass& PersonsElement::itemClass() const
{
    return PersonsElementItem::staticEntityClass();
}
