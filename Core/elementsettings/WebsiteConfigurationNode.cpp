#include "WebsiteConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

LORVENDALE_REGISTER_CLASS(WebsiteConfigurationNode)

WebsiteConfigurationNode::WebsiteConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : TypedElementConfigurationNode(userDefaultsKey, parent)
{
    announceStoredKeyAsProperty(onlyShowHostNamesKey, QStringLiteral("onlyShowHostNames"));
}

bool WebsiteConfigurationNode::onlyShowHostNames() const
{
    return flagValue(onlyShowHostNamesKey, true);
}

void WebsiteConfigurationNode::setOnlyShowHostNames(bool only)
{
    setValue(only, onlyShowHostNamesKey);
}
