#include "SearchHighlight.h"

SearchHighlight::Pointer SearchHighlight::make(Element* element, const QString& key, const QVariant& value)
{
    auto highlight = std::make_shared<SearchHighlight>(element);
    if (!key.isEmpty())
        highlight->userInfo().insert(key, value);
    return highlight;
}
