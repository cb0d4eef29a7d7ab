#include "ElementInfoConfigurationSheetController.h"

#include "ElementConfigurationViewController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/KeyEquivalent.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

constexpr int emptyWidth = 400;
constexpr int emptyHeight = 60;
constexpr int barHeight = 48;
constexpr int margin = 20;

} // namespace

ElementInfoConfigurationSheetController::ElementInfoConfigurationSheetController(QObject* parent)
    : SheetViewController(parent)
{
    setNibName(QStringLiteral("ElementInfoConfigurationSheet"));
}

ElementInfoConfigurationSheetController::~ElementInfoConfigurationSheetController()
{
    dispose();
}

bool ElementInfoConfigurationSheetController::initWithConfiguration(ElementConfigurationNode* configuration, ElementInfo* elementInfo, Diary* diary)
{
    // The kind's node lives as long as the process.
    return initWithConfiguration(std::shared_ptr<ConfigurationNode>(configuration, [](ConfigurationNode*) {}), elementInfo, diary);
}

bool ElementInfoConfigurationSheetController::initWithConfiguration(std::shared_ptr<ConfigurationNode> configuration, ElementInfo* elementInfo, Diary* diary)
{
    if (!configuration || !elementInfo)
        return false;
    m_configuration = std::move(configuration);
    m_elementInfo = elementInfo;
    m_diary = diary;
    setTitle(elementInfo->title());
    setIcon(elementInfo->image());
    return true;
}

QImage ElementInfoConfigurationSheetController::image() const
{
    return m_elementInfo ? m_elementInfo->image() : QImage();
}

QWidget* ElementInfoConfigurationSheetController::loadView()
{
    auto* container = new ContainerView(nullptr, QRect(0, 0, emptyWidth, emptyHeight));
    container->setObjectName(nibName());
    container->setWidthSizeMode(1);
    container->setHeightSizeMode(1);
    m_view = container;

    auto* bar = new QWidget;
    bar->resize(emptyWidth, barHeight);
    auto* close = new AutoWidthButton(bar, QRect(emptyWidth - margin - 84, 10, 84, 28));
    appkit::setAutoresizingMask(close, appkit::Autoresizing::FlexibleLeftMargin);
    close->setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Close")));
    close->setDefault(true);
    appkit::setKeyEquivalent(close, QKeySequence(Qt::Key_Escape));
    appkit::setAutoresizesSubviews(bar, true);
    connect(close, &QPushButton::clicked, this, &ElementInfoConfigurationSheetController::closeSheetWhenAllowed);
    m_closeButton = close;
    setBarView(bar);
    return container;
}

void ElementInfoConfigurationSheetController::viewDidLoad()
{
    awakeFromNib();
}

void ElementInfoConfigurationSheetController::awakeFromNib()
{
    m_awaked = true;
    const QMetaObject* viewClass = m_elementInfo ? m_elementInfo->configurationViewControllerClass() : nullptr;
    if (!viewClass)
        return;
    std::unique_ptr<QObject> instance(viewClass->newInstance());
    auto* controller = qobject_cast<ElementConfigurationViewController*>(instance.get());
    if (!controller) {
        error(QStringLiteral("unable to make the configuration view of class '%@'"), QString::fromLatin1(viewClass->className()));
        return;
    }
    if (!controller->initWithConfiguration(m_configuration.get(), m_diary))
        return;
    instance.release();
    m_configurationViewController = controller;
    static_cast<ContainerView*>(m_view.data())->setCurrentViewController(controller);
    foundation::NotificationCenter::defaultCenter().addObserver(this, ElementConfigurationViewController::closeNotificationName, controller,
                                                                [this](const foundation::Notification&) { sheetWantClose(); });
}

void ElementInfoConfigurationSheetController::closeSheetWhenAllowed()
{
    if (m_configurationViewController && !m_configurationViewController->willClose())
        return;
    closeSheet();
}

void ElementInfoConfigurationSheetController::sheetWantClose()
{
    closeSheet();
}

void ElementInfoConfigurationSheetController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked) {
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        // The container disposes the configuration view with itself.
        DisposeCenter::sharedCenter().dispose(m_view);
    }
    SheetViewController::dispose();
}
