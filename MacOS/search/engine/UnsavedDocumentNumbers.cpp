#include "UnsavedDocumentNumbers.h"

#include "MacOS/search/index/IndexedKinds.h"

#include "platform/objectstore/ManagedObject.h"

std::optional<qint64> UnsavedDocumentNumbers::numberOf(const store::ManagedObject& object) const
{
    const auto unsaved = m_numbers.constFind(const_cast<store::ManagedObject*>(&object));
    if (unsaved != m_numbers.cend())
        return unsaved->number;
    return IndexedKinds::searchIndexID(object);
}

void UnsavedDocumentNumbers::set(store::ManagedObject& object, std::optional<qint64> number)
{
    const auto unsaved = m_numbers.find(&object);
    if (unsaved != m_numbers.end()) {
        unsaved->number = number;
        return;
    }
    if (IndexedKinds::searchIndexID(object) == number)
        return;
    m_numbers.insert(&object, Unsaved{number, store::ObjectHold(&object)});
}

void UnsavedDocumentNumbers::forget(store::ManagedObject& object)
{
    m_numbers.remove(&object);
}

QList<store::ManagedObject*> UnsavedDocumentNumbers::objectsNumbered(const QSet<qint64>& numbers) const
{
    QList<store::ManagedObject*> objects;
    for (const Unsaved& unsaved : m_numbers) {
        store::ManagedObject* object = unsaved.hold.object();
        if (object && unsaved.number && numbers.contains(*unsaved.number) && !object->isDeleted())
            objects.append(object);
    }
    return objects;
}

void UnsavedDocumentNumbers::applyToObjects()
{
    for (auto unsaved = m_numbers.begin(); unsaved != m_numbers.end();) {
        store::ManagedObject* object = unsaved->hold.object();
        // Gone with a reset of the context, or rolled back before it was ever saved.
        if (!object || !object->isValid()) {
            unsaved = m_numbers.erase(unsaved);
            continue;
        }
        if (!object->isDeleted() && IndexedKinds::searchIndexID(*object) != unsaved->number)
            IndexedKinds::setSearchIndexID(*object, unsaved->number);
        ++unsaved;
    }
}

void UnsavedDocumentNumbers::forgetStored()
{
    for (auto unsaved = m_numbers.begin(); unsaved != m_numbers.end();) {
        const store::ManagedObject* object = unsaved->hold.object();
        // A deleted object keeps its number until the removal of its document took it.
        const bool gone = !object || !object->isValid();
        if (gone || (!object->hasChanges() && IndexedKinds::searchIndexID(*object) == unsaved->number))
            unsaved = m_numbers.erase(unsaved);
        else
            ++unsaved;
    }
}
