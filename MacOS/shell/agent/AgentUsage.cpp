#include "AgentUsage.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

namespace AgentUsage {

QString fromValue(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QString)
        return always;
    return value.toString();
}

} // namespace AgentUsage

GeneralConfigurationAgentUsage::GeneralConfigurationAgentUsage()
    : m_node(std::make_unique<ConfigurationNode>(AgentUsage::nodeKey))
{
    QObject::connect(m_node.get(), &ConfigurationNode::valueChanged, m_node.get(), [this](const QString& property) {
        if (property == AgentUsage::key && m_handler)
            m_handler();
    });
}

GeneralConfigurationAgentUsage::~GeneralConfigurationAgentUsage()
{
    dispose();
}

QVariant GeneralConfigurationAgentUsage::value() const
{
    return m_node ? m_node->value(AgentUsage::key) : QVariant();
}

void GeneralConfigurationAgentUsage::setChangeHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void GeneralConfigurationAgentUsage::dispose()
{
    m_handler = {};
    DisposeCenter::sharedCenter().disposeRef(&m_node);
}
