#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The setting "AgentUsage" of the node "General": when the agent runs.
namespace AgentUsage {

inline const QString nodeKey = QStringLiteral("General");
inline const QString key = QStringLiteral("AgentUsage");

// Runs always and gets the store back at every quit of the main program; a login item.
inline const QString always = QStringLiteral("Always");
inline const QString onlyWhenLorvendaleIsRunning = QStringLiteral("OnlyWhenLorvendaleIsRunning");
inline const QString never = QStringLiteral("Never");

// The stored value as text: "Always" for a missing value or one that is not text.
QString fromValue(const QVariant& value);

} // namespace AgentUsage

// Where the agent control reads "AgentUsage" and hears of its changes, from either program.
class AgentUsageSetting {
public:
    virtual ~AgentUsageSetting() = default;

    virtual QVariant value() const = 0;
    // Called after each change of the value.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // Stops observing and lets go of the setting.
    virtual void dispose() = 0;
};

class ConfigurationNode;

// "AgentUsage" in the configuration node "General", shared with the preference window and
// the agent.
class GeneralConfigurationAgentUsage : public AgentUsageSetting {
public:
    GeneralConfigurationAgentUsage();
    ~GeneralConfigurationAgentUsage() override;

    QVariant value() const override;
    void setChangeHandler(std::function<void()> handler) override;
    void dispose() override;

private:
    std::unique_ptr<ConfigurationNode> m_node;
    std::function<void()> m_handler;
};
