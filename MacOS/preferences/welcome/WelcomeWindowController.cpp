#include "WelcomeWindowController.h"

#include "CollectorSourcesSummary.h"
#include "SetupWizardPages.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationViewController.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/application/MakerAddresses.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "MacOS/shell/layers/LayerMouseHandlerView.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int pageMargin = 24;

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QString welcomeText(const QObject* controller, const char* key)
{
    return LocalizationAdditions::localizedStringForKey(controller, QString::fromLatin1(key));
}

} // namespace

WelcomeWindowController::WelcomeWindowController(QObject* parent)
    : appkit::WindowController(parent)
{
}

WelcomeWindowController::~WelcomeWindowController()
{
    dispose();
}

appkit::Window* WelcomeWindowController::loadWindow()
{
    auto* window = new appkit::Window;
    window->setObjectName(QStringLiteral("WelcomeWindow"));
    window->resize(windowWidth, pageHeight + barHeight);
    window->setWindowTitle(welcomeText(this, "WindowTitle"));
    auto* content = new QWidget;
    content->resize(windowWidth, pageHeight + barHeight);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_containerView = new QStackedWidget(content);
    m_containerView->setObjectName(QStringLiteral("pageArea"));
    m_containerView->setFixedSize(windowWidth, pageHeight);
    m_emptyPage = new QWidget(m_containerView);
    m_containerView->addWidget(m_emptyPage);
    for (QWidget* page : {buildTitlePage(), buildLayoutChoicePage(), buildCustomLayoutPage(), buildKindPage(), buildFinishedPage()})
        m_containerView->addWidget(page);
    layout->addWidget(m_containerView);
    layout->addWidget(buildBar());
    window->setContentView(content);
    window->setUserResizable(false);
    awakeFromNib();
    return window;
}

void WelcomeWindowController::windowDidLoad()
{
    m_loaded = true;
}

QWidget* WelcomeWindowController::buildTitlePage()
{
    m_welcomeView = new LayerMouseHandlerView;
    m_welcomeView->setObjectName(QStringLiteral("welcomeView"));
    return m_welcomeView;
}

QWidget* WelcomeWindowController::buildLayoutChoicePage()
{
    m_defaultsView = new QWidget;
    m_defaultsView->setObjectName(QStringLiteral("layoutChoicePage"));
    auto* layout = new QVBoxLayout(m_defaultsView);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->addWidget(heading(welcomeText(this, "LayoutChoiceHeading"), m_defaultsView));
    layout->addWidget(paragraph(welcomeText(this, "LayoutChoiceText"), m_defaultsView));
    layout->addSpacing(12);
    m_defaultsUseStandartConfiguration = new QRadioButton(welcomeText(this, "UseStandardLayout"), m_defaultsView);
    m_defaultsUseStandartConfiguration->setObjectName(QStringLiteral("useStandardLayout"));
    layout->addWidget(m_defaultsUseStandartConfiguration);
    auto* standardText = paragraph(welcomeText(this, "UseStandardLayoutText"), m_defaultsView);
    standardText->setIndent(24);
    layout->addWidget(standardText);
    layout->addSpacing(8);
    m_defaultsUseCustomConfiguration = new QRadioButton(welcomeText(this, "UseCustomLayout"), m_defaultsView);
    m_defaultsUseCustomConfiguration->setObjectName(QStringLiteral("useCustomLayout"));
    layout->addWidget(m_defaultsUseCustomConfiguration);
    auto* customText = paragraph(welcomeText(this, "UseCustomLayoutText"), m_defaultsView);
    customText->setIndent(24);
    layout->addWidget(customText);
    layout->addStretch();
    // The pair turns each other off by the actions, as the buttons of one group would.
    auto* pair = new QButtonGroup(m_defaultsView);
    pair->setExclusive(false);
    pair->addButton(m_defaultsUseStandartConfiguration);
    pair->addButton(m_defaultsUseCustomConfiguration);
    connect(m_defaultsUseStandartConfiguration, &QRadioButton::clicked, this, &WelcomeWindowController::defaultsUseStandartConfiguration);
    connect(m_defaultsUseCustomConfiguration, &QRadioButton::clicked, this, &WelcomeWindowController::defaultsUseCustomConfiguration);
    return m_defaultsView;
}

QWidget* WelcomeWindowController::buildCustomLayoutPage()
{
    m_customConfigurationView = new QWidget;
    m_customConfigurationView->setObjectName(QStringLiteral("customLayoutPage"));
    auto* layout = new QVBoxLayout(m_customConfigurationView);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->addWidget(heading(welcomeText(this, "CustomLayoutHeading"), m_customConfigurationView));
    layout->addWidget(paragraph(welcomeText(this, "CustomLayoutText"), m_customConfigurationView));
    m_defaultsCustomContainerView = new ContainerView(m_customConfigurationView);
    m_defaultsCustomContainerView->setObjectName(QStringLiteral("pageLayoutEditorArea"));
    m_defaultsCustomContainerView->setMinimumSize(windowWidth - 2 * pageMargin, 300);
    layout->addWidget(m_defaultsCustomContainerView, 1);
    return m_customConfigurationView;
}

QWidget* WelcomeWindowController::buildKindPage()
{
    m_standartElementConfigurationView = new QWidget;
    m_standartElementConfigurationView->setObjectName(QStringLiteral("kindSetupPage"));
    auto* layout = new QVBoxLayout(m_standartElementConfigurationView);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    m_standartElementConfigurationViewTitleTextField = heading(welcomeText(this, "KindSetupHeading"), m_standartElementConfigurationView);
    layout->addWidget(m_standartElementConfigurationViewTitleTextField);
    m_standartElementConfigurationContainerView = new ContainerView(m_standartElementConfigurationView);
    m_standartElementConfigurationContainerView->setObjectName(QStringLiteral("kindSetupArea"));
    m_standartElementConfigurationContainerView->setMinimumSize(windowWidth - 2 * pageMargin, 340);
    layout->addWidget(m_standartElementConfigurationContainerView, 1);
    return m_standartElementConfigurationView;
}

QWidget* WelcomeWindowController::buildFinishedPage()
{
    m_standartConfigurationFinishedView = new QWidget;
    m_standartConfigurationFinishedView->setObjectName(QStringLiteral("finishedPage"));
    auto* layout = new QVBoxLayout(m_standartConfigurationFinishedView);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->addWidget(heading(welcomeText(this, "FinishedHeading"), m_standartConfigurationFinishedView));
    layout->addWidget(paragraph(welcomeText(this, "FinishedText"), m_standartConfigurationFinishedView));
    layout->addSpacing(12);
    m_sourcesSummary = paragraph(QString(), m_standartConfigurationFinishedView);
    m_sourcesSummary->setObjectName(QStringLiteral("sourcesSummary"));
    m_sourcesSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_sourcesSummary);
    layout->addStretch();
    return m_standartConfigurationFinishedView;
}

QPushButton* WelcomeWindowController::addBarButton(const char* key, void (WelcomeWindowController::*action)())
{
    auto* button = new QPushButton(welcomeText(this, key));
    button->setObjectName(QString::fromLatin1(key));
    button->setMinimumWidth(96);
    button->hide();
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QWidget* WelcomeWindowController::buildBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("buttonBar"));
    bar->setFixedSize(windowWidth, barHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(pageMargin, 0, pageMargin, 0);
    m_visibleAtLaunch = new QCheckBox(welcomeText(this, "ShowAtLaunch"), bar);
    m_visibleAtLaunch->setObjectName(QStringLiteral("showAtLaunch"));
    connect(m_visibleAtLaunch, &QCheckBox::clicked, this, &WelcomeWindowController::changeVisibleAtLaunch);
    layout->addWidget(m_visibleAtLaunch);
    m_newsletterSubscriptionButton = new QPushButton(welcomeText(this, "Newsletter"), bar);
    m_newsletterSubscriptionButton->setObjectName(QStringLiteral("newsletter"));
    connect(m_newsletterSubscriptionButton, &QPushButton::clicked, this, &WelcomeWindowController::openNewsletterSubscription);
    layout->addWidget(m_newsletterSubscriptionButton);
    layout->addStretch();
    // Each page shows its own buttons; hidden ones take no room.
    m_welcomeNextButton = addBarButton("WelcomeNext", &WelcomeWindowController::welcomeNext);
    m_welcomeOKButton = addBarButton("WelcomeOK", &WelcomeWindowController::welcomeOk);
    m_defaultsBackButton = addBarButton("DefaultsBack", &WelcomeWindowController::defaultsBack);
    m_defaultsNextButton = addBarButton("DefaultsNext", &WelcomeWindowController::defaultsNext);
    m_customConfigurationPrevButton = addBarButton("CustomPrev", &WelcomeWindowController::customConfigurationPrev);
    m_customConfigurationOKButton = addBarButton("CustomOK", &WelcomeWindowController::customConfigurationOK);
    m_standartElementConfigurationPrevButton = addBarButton("KindPrev", &WelcomeWindowController::standartElementConfigurationBack);
    m_standartElementConfigurationNextButton = addBarButton("KindNext", &WelcomeWindowController::standartElementConfigurationNext);
    m_standartElementConfigurationFinishedOKButton = addBarButton("FinishedOK", &WelcomeWindowController::standartElementConfigurationFinishedOK);
    for (QPushButton* button : {m_welcomeNextButton.data(), m_welcomeOKButton.data(), m_defaultsBackButton.data(), m_defaultsNextButton.data(),
                                m_customConfigurationPrevButton.data(), m_customConfigurationOKButton.data(), m_standartElementConfigurationPrevButton.data(),
                                m_standartElementConfigurationNextButton.data(), m_standartElementConfigurationFinishedOKButton.data()})
        layout->addWidget(button);
    return bar;
}

void WelcomeWindowController::awakeFromNib()
{
    m_awaked = true;
    {
        ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
        const QVariant show = application.value(DiaryAppDelegate::showWelcomeScreenKey);
        m_visibleAtLaunch->setChecked(!show.isValid() || foundation::variantToBool(show));
        application.dispose();
    }
    m_defaultElementsConfigurationViewController = new DefaultElementsConfigurationViewController(nullptr, this);
    m_defaultsCustomContainerView->setContentView(m_defaultElementsConfigurationViewController->view());
    m_defaultsUseStandartConfiguration->setChecked(true);
    m_defaultsUseCustomConfiguration->setChecked(false);
    m_standartElementConfigurationViewTitleTextFieldFormat = m_standartElementConfigurationViewTitleTextField->text();
    // Next is offered until the title page is left for the first time.
    m_welcomeNextButton->show();
    if (KSNewsletterSubscription::hasAlreadySubscribedToNewsletter())
        m_newsletterSubscriptionButton->hide();
    // Without a page to subscribe on there is nothing the button could do.
    m_newsletterSubscriptionButton->setEnabled(!KSNewsletterSubscription::pageAddress().isEmpty());
    showWelcomeView();
}

WelcomeWindowController::Page WelcomeWindowController::currentPage() const
{
    if (!m_containerView)
        return Page::None;
    QWidget* shown = m_containerView->currentWidget();
    if (shown == m_welcomeView)
        return Page::Title;
    if (shown == m_defaultsView)
        return Page::LayoutChoice;
    if (shown == m_customConfigurationView)
        return Page::CustomLayout;
    if (shown == m_standartElementConfigurationView)
        return Page::KindSetup;
    if (shown == m_standartConfigurationFinishedView)
        return Page::Finished;
    return Page::None;
}

WelcomeWindowLayer* WelcomeWindowController::welcomeLayer() const
{
    return m_welcomeView ? qobject_cast<WelcomeWindowLayer*>(m_welcomeView->layer()) : nullptr;
}

void WelcomeWindowController::setMovieOpener(WelcomeWindowLayer::Opener opener)
{
    m_movieOpener = std::move(opener);
    if (WelcomeWindowLayer* layer = welcomeLayer(); layer && m_movieOpener)
        layer->setOpener(m_movieOpener);
}

void WelcomeWindowController::showPage(QWidget* page)
{
    m_containerView->setCurrentWidget(page ? page : m_emptyPage.data());
}

void WelcomeWindowController::showWelcomeView()
{
    showPage(m_welcomeView);
    auto* layer = new WelcomeWindowLayer;
    layer->setMovieAddress(MakerAddresses::welcomeMovie());
    if (m_movieOpener)
        layer->setOpener(m_movieOpener);
    m_welcomeView->setLayer(layer);
    if (LayerMouseHandler* handler = m_welcomeView->handler()) {
        handler->setDisabled(false);
        // Hover follows the play button while it fades in under a resting pointer.
        handler->setUpdatesPermanently(true);
    }
    if (!ElementInfo::defaultElementsConfigured())
        ElementInfo::resetDefaultElements();
    m_welcomeOKButton->show();
}

void WelcomeWindowController::welcomeDisable()
{
    m_welcomeNextButton->hide();
    m_welcomeOKButton->hide();
    if (LayerMouseHandler* handler = m_welcomeView->handler()) {
        handler->setDisabled(true);
        handler->setUpdatesPermanently(false);
    }
    // The page's tree stops drawing and animating; a new one comes when the page shows again.
    m_welcomeView->setLayer(nullptr);
}

void WelcomeWindowController::welcomeOk()
{
    welcomeDisable();
    close();
}

void WelcomeWindowController::welcomeNext()
{
    welcomeDisable();
    defaultsShow();
}

void WelcomeWindowController::defaultsShow()
{
    showPage(m_defaultsView);
    m_defaultsBackButton->show();
    m_defaultsNextButton->show();
}

void WelcomeWindowController::defaultsUseStandartConfiguration()
{
    m_defaultsUseStandartConfiguration->setChecked(true);
    m_defaultsUseCustomConfiguration->setChecked(false);
}

void WelcomeWindowController::defaultsUseCustomConfiguration()
{
    m_defaultsUseStandartConfiguration->setChecked(false);
    m_defaultsUseCustomConfiguration->setChecked(true);
}

void WelcomeWindowController::defaultsBack()
{
    m_defaultsBackButton->hide();
    m_defaultsNextButton->hide();
    // The title page writes the standard layout again, since none is configured then.
    ElementInfo::deleteDefaultElements();
    showWelcomeView();
}

void WelcomeWindowController::defaultsNext()
{
    m_defaultsBackButton->hide();
    m_defaultsNextButton->hide();
    showPage(nullptr);
    ElementInfo::resetDefaultElements();
    if (m_defaultsUseCustomConfiguration->isChecked()) {
        showCustomConfiguration();
        return;
    }
    m_standartElementsThatRequiresConfiguration = SetupWizardPages::kindsRequiringConfiguration();
    m_standartElementsConfigurationDone = 0;
    standartElementConfigurationShow();
}

void WelcomeWindowController::showCustomConfiguration()
{
    showPage(m_customConfigurationView);
    m_customConfigurationOKButton->show();
    m_customConfigurationPrevButton->show();
}

void WelcomeWindowController::hideCustomConfiguration()
{
    showPage(nullptr);
    m_customConfigurationOKButton->hide();
    m_customConfigurationPrevButton->hide();
}

void WelcomeWindowController::customConfigurationOK()
{
    hideCustomConfiguration();
    close();
}

void WelcomeWindowController::customConfigurationPrev()
{
    hideCustomConfiguration();
    defaultsShow();
}

void WelcomeWindowController::forgetCurrentElementConfigurationViewController()
{
    if (m_currentElementConfigurationViewController)
        foundation::NotificationCenter::defaultCenter().removeObserver(this, ElementConfigurationViewController::closeNotificationName,
                                                                       m_currentElementConfigurationViewController.data());
    m_currentElementConfigurationViewController = nullptr;
    // The container disposes the view it showed, on the next turn: the view may be the caller.
    m_standartElementConfigurationContainerView->setCurrentViewController(nullptr);
}

void WelcomeWindowController::standartElementConfigurationShow()
{
    while (m_standartElementsConfigurationDone < m_standartElementsThatRequiresConfiguration.size()) {
        ElementInfo* info = m_standartElementsThatRequiresConfiguration.at(m_standartElementsConfigurationDone);
        std::unique_ptr<ElementConfigurationViewController> page = SetupWizardPages::makePage(*info);
        if (!page || !page->initWithConfiguration(info->configuration(), nullptr)) {
            // A kind whose page cannot be made is passed over rather than blocking the wizard.
            error(QStringLiteral("unable to show the settings of element id '%@'"), info->id());
            m_standartElementsThatRequiresConfiguration.removeAt(m_standartElementsConfigurationDone);
            continue;
        }
        showPage(m_standartElementConfigurationView);
        page->setTitle(info->title());
        ElementConfigurationViewController* controller = page.release();
        m_standartElementConfigurationContainerView->setCurrentViewController(controller);
        m_currentElementConfigurationViewController = controller;
        m_standartElementConfigurationViewTitleTextField->setText(foundation::format(m_standartElementConfigurationViewTitleTextFieldFormat, info->title()));
        m_standartElementConfigurationNextButton->show();
        m_standartElementConfigurationPrevButton->show();
        foundation::NotificationCenter::defaultCenter().addObserver(this, ElementConfigurationViewController::closeNotificationName, controller,
                                                                    [this](const foundation::Notification&) { elementConfigurationViewWantClose(); });
        return;
    }
    forgetCurrentElementConfigurationViewController();
    m_standartElementConfigurationNextButton->hide();
    m_standartElementConfigurationPrevButton->hide();
    // What the collectors found, looked up afresh: the user may just have set up a mail program.
    m_sourcesSummary->setText(CollectorSourcesSummary::text());
    showPage(m_standartConfigurationFinishedView);
    m_standartElementConfigurationFinishedOKButton->show();
}

void WelcomeWindowController::standartElementConfigurationHide()
{
    m_standartElementConfigurationNextButton->hide();
    m_standartElementConfigurationPrevButton->hide();
    m_standartElementConfigurationFinishedOKButton->hide();
    forgetCurrentElementConfigurationViewController();
    showPage(nullptr);
}

void WelcomeWindowController::standartElementConfigurationNext()
{
    if (!m_currentElementConfigurationViewController || !m_currentElementConfigurationViewController->willClose())
        return;
    forgetCurrentElementConfigurationViewController();
    ++m_standartElementsConfigurationDone;
    standartElementConfigurationShow();
}

void WelcomeWindowController::elementConfigurationViewWantClose()
{
    standartElementConfigurationNext();
}

void WelcomeWindowController::standartElementConfigurationBack()
{
    if (m_standartElementsConfigurationDone == 0) {
        standartElementConfigurationHide();
        defaultsShow();
        return;
    }
    forgetCurrentElementConfigurationViewController();
    --m_standartElementsConfigurationDone;
    standartElementConfigurationShow();
}

void WelcomeWindowController::standartElementConfigurationFinishedOK()
{
    showPage(nullptr);
    m_standartElementConfigurationFinishedOKButton->hide();
    hideCustomConfiguration();
    close();
}

void WelcomeWindowController::changeVisibleAtLaunch()
{
    ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
    application.setValue(m_visibleAtLaunch->isChecked(), DiaryAppDelegate::showWelcomeScreenKey);
    application.dispose();
}

void WelcomeWindowController::openNewsletterSubscription()
{
    if (m_newsletter)
        return;
    m_newsletter = new KSNewsletterSubscription(this);
    m_newsletter->setDelegate(this);
    m_newsletter->openAsSheet(m_newsletterSubscriptionButton->window());
}

void WelcomeWindowController::newsletterSubscriptionDidEnd(KSNewsletterSubscription& subscription, bool subscribed)
{
    if (subscribed)
        m_newsletterSubscriptionButton->hide();
    subscription.setDelegate(nullptr);
    subscription.deleteLater();
}

void WelcomeWindowController::dispose()
{
    if (m_disposed || !m_awaked)
        return;
    m_disposed = true;
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_newsletter)
        m_newsletter->setDelegate(nullptr);
    DisposeCenter::sharedCenter().disposeRef(&m_defaultElementsConfigurationViewController);
    DisposeCenter::sharedCenter().dispose(m_standartElementConfigurationContainerView);
    DisposeCenter::sharedCenter().dispose(m_welcomeView);
    // The window goes with the controller, a turn later; it is out of sight from now on.
    if (isWindowLoaded() && window())
        window()->orderOut();
    appkit::WindowController::dispose();
}
