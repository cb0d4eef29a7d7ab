#include "ElementConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

LORVENDALE_REGISTER_CLASS(ElementConfigurationNode)

ElementConfigurationNode::ElementConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : ConfigurationNode(userDefaultsKey, parent)
{
}

void ElementConfigurationNode::setDefaults()
{
}
