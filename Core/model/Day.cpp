#include "Day.h"

#include "Element.h"
#include "TextElement.h"

#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Day, store::ManagedObject)

void Day::incrementUseCount()
{
    ++m_useCount;
}

void Day::decrementUseCount()
{
    if (m_useCount == 0) {
        error(QStringLiteral("unable to decrement use count because it is already zero"));
        return;
    }
    if (--m_useCount == 0)
        deleteSelfOrElementsIfEmpty();
}

bool Day::isEmpty()
{
    const QList<Element*> all = elements();
    return std::all_of(all.cbegin(), all.cend(), [](Element* element) { return element->isEmpty(); });
}

QList<Element*> Day::emptyElements()
{
    QList<Element*> empty;
    for (Element* element : elements()) {
        if (element->isEmpty())
            empty.append(element);
    }
    return empty;
}

void Day::deleteEmptyElements()
{
    // All are collected before the first goes: deleting changes the day's elements.
    const QList<Element*> empty = emptyElements();
    for (Element* element : empty)
        managedObjectContext()->deleteObject(element);
}

void Day::deleteSelfOrElementsIfEmpty()
{
    if (isEmpty())
        managedObjectContext()->deleteObject(this);
    else
        deleteEmptyElements();
}

void Day::createMissingDefaultElements()
{
    for (const QVariant& entry : ElementInfo::defaultElements()) {
        const QString elementId = entry.toMap().value(ElementInfo::elementIdKey).toString();
        ElementInfo* info = ElementInfo::elementInfoForElementId(elementId);
        if (!info) {
            error(QStringLiteral("unable to find element info for ElementID '%@'"), elementId);
            continue;
        }
        const QList<Element*> present = elements();
        const bool exists = std::any_of(present.cbegin(), present.cend(), [&](const Element* element) {
            return element->entity().className() == info->managedObjectClassName();
        });
        if (exists)
            continue;
        if (!info->createInstance(this))
            error(QStringLiteral("unable to create default element '%@'"), info->description());
    }
}

QString Day::textSummary()
{
    auto* text = ContextAdditions::fetchObjectOf<TextElement>(*managedObjectContext(), store::Predicate::withFormat(QStringLiteral("day=%@"), this));
    if (!text)
        return QString();
    return text->text().string().replace(QLatin1Char('\n'), QLatin1Char(' '));
}
