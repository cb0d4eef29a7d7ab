#include "GeneralPreferenceViewController.h"

#include "GeneralPreferenceValueTransformers.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/preferences/kinds/KindViewBuilding.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/FrameWatcher.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

constexpr int paneWidth = 560;
constexpr int margin = 20;
constexpr int indent = 20;
constexpr int controlHeight = 22;

// The gaps of the pane's column: each control stands that far below the view above it.
constexpr int belowExplanation = 8;
constexpr int belowControl = 10;

AutoHeightTextField* explanation(QWidget* parent, int left, int top, const QString& text)
{
    return kindview::explanation(parent, left, top, paneWidth - left - margin, text);
}

} // namespace

GeneralPreferenceViewController::GeneralPreferenceViewController(QObject* parent)
    : appkit::ViewController(parent)
    , m_configuration(std::make_unique<ConfigurationNode>(nodeKey))
{
    setNibName(QStringLiteral("GeneralPreferenceView"));
}

GeneralPreferenceViewController::~GeneralPreferenceViewController()
{
    dispose();
}

QWidget* GeneralPreferenceViewController::loadView()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = paneWidth - 2 * margin;
    int top = margin;
    m_showCurrentDayAtStartupButton = new QCheckBox(text("ShowCurrentDayAtStartup"), view);
    m_showCurrentDayAtStartupButton->setGeometry(margin, top, width, controlHeight);
    top += controlHeight + 2 * belowControl;

    m_useMenuBarServiceTextField = explanation(view, margin, top, text("UseMenuBarService_Description"));
    m_useTypePopupButton = new QComboBox(view);
    // The items carry the tags of the agent use.
    m_useTypePopupButton->addItem(text("AgentUsage_OnlyWhenLorvendaleIsRunning"), 0);
    m_useTypePopupButton->addItem(text("AgentUsage_Always"), 1);
    m_useTypePopupButton->addItem(text("AgentUsage_Never"), 2);
    m_useTypePopupButton->setGeometry(margin, 0, width, m_useTypePopupButton->sizeHint().height());

    m_showIconBadgeButton = new QCheckBox(text("ShowIconBadge"), view);
    m_showIconBadgeButton->setGeometry(margin, 0, width, controlHeight);
    m_showIconBadgeTextField = explanation(view, margin + indent, 0, text("ShowIconBadge_Description"));
    m_flashIconBadgeButton = new QCheckBox(text("FlashIconBadge"), view);
    m_flashIconBadgeButton->setGeometry(margin, 0, width, controlHeight);
    m_flashIconBadgeTextField = explanation(view, margin + indent, 0, text("FlashIconBadge_Description"));
    view->resize(paneWidth, top);
    return view;
}

void GeneralPreferenceViewController::viewDidLoad()
{
    awakeFromNib();
}

void GeneralPreferenceViewController::awakeFromNib()
{
    m_layoutManager = std::make_unique<LayoutManager>();
    bindControls();
    constrainControls();
    m_awaked = true;
}

void GeneralPreferenceViewController::bindControls()
{
    ConfigurationNode* node = m_configuration.get();
    // A key never written shows as on.
    const ConfigurationBinding::Options onWhenUnset{nullptr, true};
    const ConfigurationBinding::Options agentRuns{std::make_shared<GeneralPreferenceViewAgentNotDisabledValueTransformer>(), {}};
    m_bindings.append(ConfigurationBinding::bindChecked(m_showCurrentDayAtStartupButton, node, showCurrentDayAtStartupKey, onWhenUnset));
    m_bindings.append(ConfigurationBinding::bindChecked(m_showIconBadgeButton, node, showIconBadgeKey, onWhenUnset));
    m_bindings.append(ConfigurationBinding::bindChecked(m_flashIconBadgeButton, node, flashIconBadgeKey, onWhenUnset));
    m_bindings.append(ConfigurationBinding::bindSelectedTag(m_useTypePopupButton, node, AgentUsage::key,
                                                            {std::make_shared<GeneralPreferenceViewAgentUseValueTransformer>(), {}}));

    // The badge needs the agent; its flashing needs the badge as well.
    EnabledBinding* badgeEnabled = EnabledBinding::of(m_showIconBadgeButton);
    badgeEnabled->addCondition(node, AgentUsage::key, agentRuns);
    EnabledBinding* flashEnabled = EnabledBinding::of(m_flashIconBadgeButton);
    flashEnabled->addCondition(node, showIconBadgeKey, onWhenUnset);
    flashEnabled->addCondition(node, AgentUsage::key, agentRuns);
    m_enabledBindings = {badgeEnabled, flashEnabled};
}

void GeneralPreferenceViewController::constrainControls()
{
    // Top edges (3) below the bottom edges (5) of the views above, so that a longer explanation
    // pushes what follows down.
    const QList<std::tuple<QWidget*, QWidget*, int>> column{
        {m_useTypePopupButton, m_useMenuBarServiceTextField, belowExplanation},
        {m_showIconBadgeButton, m_useTypePopupButton, belowControl},
        {m_showIconBadgeTextField, m_showIconBadgeButton, belowExplanation},
        {m_flashIconBadgeButton, m_showIconBadgeTextField, belowControl},
        {m_flashIconBadgeTextField, m_flashIconBadgeButton, belowExplanation},
    };
    for (const auto& [target, above, distance] : column)
        m_layoutManager->addConstrain(LayoutConstrain::constrain(target, 3, above, 5, float(distance)));
    connect(appkit::FrameWatcher::of(m_flashIconBadgeTextField), &appkit::FrameWatcher::frameChanged, this, &GeneralPreferenceViewController::fitViewHeight);
    fitViewHeight();
}

void GeneralPreferenceViewController::fitViewHeight()
{
    if (QWidget* shown = isViewLoaded() ? view() : nullptr; shown && m_flashIconBadgeTextField)
        appkit::setFrameSize(shown, QSize(paneWidth, m_flashIconBadgeTextField->geometry().bottom() + 1 + margin));
}

void GeneralPreferenceViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked) {
        ConfigurationBinding::unbindAll(m_bindings);
        for (const QPointer<EnabledBinding>& binding : std::as_const(m_enabledBindings)) {
            if (binding)
                binding->unbind();
        }
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    }
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
}
