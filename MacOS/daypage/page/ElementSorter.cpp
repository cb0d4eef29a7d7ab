#include "ElementSorter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"

#include <algorithm>

namespace {

std::optional<int> placeOf(const Element* element, const QHash<QString, int>& order)
{
    const ElementInfo* info = ElementInfo::elementInfoForElementClass(&element->entityClass());
    if (!info)
        return std::nullopt;
    const auto found = order.constFind(info->id());
    return found == order.cend() ? std::nullopt : std::optional<int>(found.value());
}

} // namespace

QHash<QString, int> ElementSorter::layoutOrder(const QVariantList& defaultElements)
{
    QHash<QString, int> order;
    for (int i = 0; i < defaultElements.size(); ++i)
        order.insert(defaultElements.at(i).toMap().value(ElementInfo::elementIdKey).toString(), i);
    return order;
}

bool ElementSorter::comesBefore(const Element* a, const Element* b, const QHash<QString, int>& order)
{
    if (a == b)
        return false;
    const std::optional<int> placeA = placeOf(a, order);
    const std::optional<int> placeB = placeOf(b, order);
    if (placeA && placeB && *placeA != *placeB)
        return *placeA < *placeB;
    if (placeA.has_value() != placeB.has_value())
        return placeA.has_value();
    return std::greater<const Element*>()(a, b);
}

void ElementSorter::sortedElements(QList<Element*>& elements)
{
    if (!m_configuration)
        m_configuration = ElementInfo::elementsConfiguration();
    const QVariant layout = m_configuration->value(ElementInfo::defaultElementsKey);
    if (!layout.isValid())
        return;
    const QHash<QString, int> order = layoutOrder(layout.toList());
    std::stable_sort(elements.begin(), elements.end(), [&order](const Element* a, const Element* b) { return comesBefore(a, b, order); });
}
