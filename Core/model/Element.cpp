#include "Element.h"

#include "Day.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Element, store::ManagedObject)

bool Element::isEmpty()
{
    if (!m_emptyCalculated)
        updateIsEmpty();
    return m_empty;
}

void Element::updateIsEmpty()
{
    m_emptyCalculated = true;
    const bool empty = calculateIsEmpty();
    if (empty == m_empty)
        return;
    willChangeValueForKey(isEmptyKey);
    m_empty = empty;
    didChangeValueForKey(isEmptyKey);
}

bool Element::calculateIsEmpty()
{
    // A kind without its own rule keeps its element: nothing is removed on a guess.
    error(QStringLiteral("calculateIsEmpty not implemented"));
    return false;
}

void Element::deleteContents()
{
    error(QStringLiteral("delete contents not implemented"));
}

QVariant Element::highlightsForPredicate(const store::Predicate&)
{
    return {};
}

void Element::awakeFromInsert()
{
    DiaryObject::awakeFromInsert();
    if (!m_emptyCalculated)
        updateIsEmpty();
}

void Element::awakeFromFetch()
{
    DiaryObject::awakeFromFetch();
    if (!m_emptyCalculated)
        updateIsEmpty();
}

void Element::didRevert()
{
    DiaryObject::didRevert();
    updateIsEmpty();
}

void Element::toManyChanged(const store::Relationship& relationship)
{
    DiaryObject::toManyChanged(relationship);
    // The to-many relationships of the kinds are their items.
    updateIsEmpty();
}

QVariant Element::derivedValue(const QString& key) const
{
    if (key == isEmptyKey)
        return const_cast<Element*>(this)->isEmpty();
    return DiaryObject::derivedValue(key);
}
