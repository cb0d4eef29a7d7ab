#pragma once

#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include <QCheckBox>
#include <QComboBox>
#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class ConfigurationNode;
class LayoutManager;

// The general pane: today's page at start, the agent use, and the agent's icon badge. Every
// control writes its key of the node "General" at once; the agent control and the agent's
// status item follow those keys.
class GeneralPreferenceViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString nodeKey = QStringLiteral("General");
    static inline const QString showCurrentDayAtStartupKey = QStringLiteral("ShowCurrentDayAtStartup");
    static inline const QString showIconBadgeKey = QStringLiteral("ShowIconBadge");
    static inline const QString flashIconBadgeKey = QStringLiteral("FlashIconBadge");

    explicit GeneralPreferenceViewController(QObject* parent = nullptr);
    ~GeneralPreferenceViewController() override;

    ConfigurationNode* configuration() const { return m_configuration.get(); }
    QCheckBox* showCurrentDayAtStartupButton() const { return m_showCurrentDayAtStartupButton; }
    QCheckBox* flashIconBadgeButton() const { return m_flashIconBadgeButton; }
    QCheckBox* showIconBadgeButton() const { return m_showIconBadgeButton; }
    QComboBox* useTypePopupButton() const { return m_useTypePopupButton; }
    AutoHeightTextField* showIconBadgeTextField() const { return m_showIconBadgeTextField; }
    AutoHeightTextField* flashIconBadgeTextField() const { return m_flashIconBadgeTextField; }
    AutoHeightTextField* useMenuBarServiceTextField() const { return m_useMenuBarServiceTextField; }
    LayoutManager* layoutManager() const { return m_layoutManager.get(); }
    bool isAwaked() const { return m_awaked; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();
    void bindControls();
    void constrainControls();
    void fitViewHeight();

    std::unique_ptr<ConfigurationNode> m_configuration;
    bool m_awaked = false;
    std::unique_ptr<LayoutManager> m_layoutManager;
    QPointer<QCheckBox> m_showCurrentDayAtStartupButton;
    QPointer<QCheckBox> m_flashIconBadgeButton;
    QPointer<QCheckBox> m_showIconBadgeButton;
    QPointer<QComboBox> m_useTypePopupButton;
    QPointer<AutoHeightTextField> m_showIconBadgeTextField;
    QPointer<AutoHeightTextField> m_flashIconBadgeTextField;
    QPointer<AutoHeightTextField> m_useMenuBarServiceTextField;
    QList<QPointer<ConfigurationBinding>> m_bindings;
    QList<QPointer<EnabledBinding>> m_enabledBindings;
    bool m_disposed = false;
};
