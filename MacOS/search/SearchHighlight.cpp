#include "SearchHighlight.h"

#include "Core/model/Element.h"
#include "platform/foundation/Description.h"

SearchHighlight::Pointer SearchHighlight::make(Element* element, const QVariantMap& userInfo)
{
    auto highlight = std::make_shared<SearchHighlight>(element);
    highlight->m_userInfo = userInfo;
    return highlight;
}

QString SearchHighlight::description() const
{
    return QStringLiteral("<SearchHighlight: element=%1 userInfo=%2>")
        .arg(m_element ? m_element->description() : QStringLiteral("(null)"), foundation::describe(QVariant(m_userInfo)));
}
