#include "ElementsArrayController.h"

#include "Core/model/Element.h"

ElementsArrayController::ElementsArrayController(QObject* parent)
    : appkit::ArrayController(parent)
{
    // The page selects a box only when told to.
    setAvoidsEmptySelection(false);
    setSelectsInsertedObjects(false);
}

QVariantList ElementsArrayController::arrangeObjects(const QVariantList& objects) const
{
    const QVariantList arranged = appkit::ArrayController::arrangeObjects(objects);
    QList<Element*> elements;
    QVariantList others;
    for (const QVariant& object : arranged) {
        if (auto* element = dynamic_cast<Element*>(object.value<store::ManagedObject*>()))
            elements.append(element);
        else
            others.append(object);
    }
    m_sorter.sortedElements(elements);
    QVariantList result;
    result.reserve(arranged.size());
    for (Element* element : std::as_const(elements))
        result.append(QVariant::fromValue(static_cast<store::ManagedObject*>(element)));
    return result + others;
}
