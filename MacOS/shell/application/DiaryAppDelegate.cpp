#include "DiaryAppDelegate.h"

#include "MakerAddresses.h"
#include "OldStorageConversion.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/UsageTracking.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/progress/ProgressWindowController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kestromac/KSAutoUpdate.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"

#include <QApplication>
#include <QScreen>

#include <unistd.h>

namespace {

DiaryAppDelegate::Dependencies completed(DiaryAppDelegate::Dependencies dependencies)
{
    if (!dependencies.makeDaemonController)
        dependencies.makeDaemonController = [](DaemonControllerDelegate* delegate) { return std::make_unique<DaemonController>(delegate); };
    if (!dependencies.alerts)
        dependencies.alerts = std::make_shared<MessageBoxModalAlerts>();
    if (!dependencies.terminate) {
        dependencies.terminate = [] {
            if (DiaryApplication* application = DiaryApplication::shared())
                application->terminate();
        };
    }
    return dependencies;
}

// How long another copy of the program may take to save and let go before launching goes on.
constexpr double otherCopyEndSeconds = 15.0;

} // namespace

DiaryAppDelegate::DiaryAppDelegate(QObject* parent)
    : DiaryAppDelegate(Dependencies{}, parent)
{
}

DiaryAppDelegate::DiaryAppDelegate(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_dependencies(completed(std::move(dependencies)))
    , m_databaseController(std::make_unique<DiaryDatabaseController>())
    , m_progressWindowController(std::make_unique<ProgressWindowController>())
    , m_mainMenu(std::make_unique<MainMenu>(*this))
{
    ProgressIndicator::sharedIndicator().setDelegate(this);
}

DiaryAppDelegate::~DiaryAppDelegate()
{
    if (ProgressIndicator::sharedIndicator().delegate() == this)
        ProgressIndicator::sharedIndicator().setDelegate(nullptr);
    disposePasswordWindow();
    if (m_newsletter)
        m_newsletter->setDelegate(nullptr);
}

void DiaryAppDelegate::terminateApplication()
{
    m_dependencies.terminate();
}

void DiaryAppDelegate::applicationDidFinishLaunching()
{
    m_mainMenu->removeDeveloperMenu();
    m_autoUpdate = std::make_unique<KSAutoUpdate>();

    OldStorageConversion conversion = OldStorageConversion::forThisInstallation();
    if (conversion.isNeeded() && !conversion.run()) {
        QCoreApplication::exit(1);
        return;
    }

    migrateOldAgentSettings();
    askForUsageDataConsent();
    if (m_terminating)
        return;

    // The launch level stays open until the diary is loaded (continueLoadingAfterPasswordCheck).
    ProgressIndicator::sharedIndicator().push(2, LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ProgressIndicatorLabel_LoadingRuntime")));
    killOtherRunningApps();
    m_applicationConfiguration = std::make_unique<ConfigurationNode>(applicationConfigurationKey);
    m_daemonController = m_dependencies.makeDaemonController(this);
    m_daemonController->terminateIncompatibleDaemons();
    m_daemonController->startDaemonIfRequiredAndConnectToDatabase(false);
}

void DiaryAppDelegate::migrateOldAgentSettings()
{
    auto general = std::make_unique<ConfigurationNode>(AgentUsage::nodeKey);
    const QVariant useDaemon = general->value(useDaemonKey);
    const QVariant asked = general->value(askedUserToUseDaemonKey);
    if (useDaemon.isValid() || asked.isValid()) {
        const bool use = !useDaemon.isValid() || foundation::variantToBool(useDaemon);
        general->setValue(use ? AgentUsage::always : AgentUsage::never, AgentUsage::key);
        general->setValue(QVariant(), useDaemonKey);
        general->setValue(QVariant(), askedUserToUseDaemonKey);
    }
    DisposeCenter::sharedCenter().disposeRef(&general);
}

void DiaryAppDelegate::askForUsageDataConsent()
{
    UsageTracking& tracker = UsageTracking::sharedTracker();
    if (!tracker.hasUnsentData())
        return;
    auto general = std::make_unique<ConfigurationNode>(AgentUsage::nodeKey);
    QVariant allowed = general->value(allowSendingDebugInfoKey);
    if (!allowed.isValid()) {
        auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
        const bool yes = m_dependencies.alerts->runModal(
            {text("debugging_info_title"), text("debugging_info_text"), text("debugging_info_yes"), text("debugging_info_no")});
        allowed = yes;
        if (!general->isDisposed())
            general->setValue(allowed, allowSendingDebugInfoKey);
    }
    DisposeCenter::sharedCenter().disposeRef(&general);
    if (!m_terminating && foundation::variantToBool(allowed))
        tracker.sendData();
}

void DiaryAppDelegate::killOtherRunningApps()
{
    QList<qint64> others = sys::ProcessList::ownProgramIdsForName(sys::InstallLayout::mainProgramName);
    others.removeAll(qint64(::getpid()));
    if (others.isEmpty())
        return;
    error(QStringLiteral("there are %d other processes"), others.size());
    for (const qint64 pid : others) {
        if (!sys::ProcessList::killProcessWithID(pid))
            error(QStringLiteral("error killing with pid '%d'"), pid);
    }
    // Each saves and lets go of the store as it ends; none may still hold it when we load.
    for (const qint64 pid : others) {
        if (!sys::ProcessList::waitForProcessTermination(pid, otherCopyEndSeconds))
            error(QStringLiteral("the process with pid '%d' did not end"), pid);
    }
}

void DiaryAppDelegate::daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController*)
{
    if (m_terminating)
        return;
    switch (m_databaseController->passwordProtection()) {
    case DiaryDatabaseController::PasswordProtection::Unprotected:
        continueLoadingAfterPasswordCheck();
        return;
    case DiaryDatabaseController::PasswordProtection::Unknown:
        // A store that might ask for a password is never opened without one.
        failLaunch(ErrorAdditions::errorWithDescription(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("UnreadableStoreSettings"))));
        return;
    case DiaryDatabaseController::PasswordProtection::Protected:
        break;
    }
    ProgressIndicator::sharedIndicator().setAllowVisible(false);
    m_passwordWindow = new DiaryDatabasePasswordWindowController(this, this);
    appkit::Window* window = m_passwordWindow->window();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    m_passwordWindow->showWindow();
    QApplication::alert(window, 0);
}

bool DiaryAppDelegate::passwordWindowControllerTryPassword(DiaryDatabasePasswordWindowController*, const QString& password)
{
    if (!m_databaseController->testStorePassword(password))
        return false;
    disposePasswordWindow();
    ProgressIndicator::sharedIndicator().setAllowVisible(true);
    continueLoadingAfterPasswordCheck();
    return true;
}

void DiaryAppDelegate::passwordWindowControllerCanceled(DiaryDatabasePasswordWindowController*)
{
    disposePasswordWindow();
    terminateApplication();
}

void DiaryAppDelegate::disposePasswordWindow()
{
    // Its own action may still be running.
    DisposeCenter::sharedCenter().disposeLater(&m_passwordWindow);
}

void DiaryAppDelegate::failLaunch(const foundation::Error& failure)
{
    error(QStringLiteral("unable to create data bound objects: %@"), ErrorAdditions::recursiveDescription(failure, true, false));
    const QUrl support = MakerAddresses::supportPage();
    const QString supportText = support.isEmpty() ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("TheSupportPage")) : support.toString();
    const QString informative = QStringLiteral("Open ") + supportText + QStringLiteral(" and tell us about this error:\n\n")
        + ErrorAdditions::recursiveDescription(failure, true, true);
    ProgressIndicator::sharedIndicator().setAllowVisible(false);
    m_dependencies.alerts->runModal({QStringLiteral("Unable to launch Lorvendale"), informative, QStringLiteral("OK"), {}});
    terminateApplication();
}

void DiaryAppDelegate::continueLoadingAfterPasswordCheck()
{
    ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
    indicator.stepTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ProgressIndicatorLabel_LoadingDatabase")));
    if (!ElementInfo::defaultElementsConfigured())
        ElementInfo::resetDefaultElements();
    foundation::Error failure;
    if (!createDataBoundObjects(&failure)) {
        failLaunch(failure);
        return;
    }
    indicator.step();
    indicator.popTitle();

    if (foundation::UserDefaults::standard().boolValue(openPreferencesOption)) {
        showPreferenceWindow();
    } else {
        if (!showMainWindowOrTerminate())
            return;
        showWelcomeWindowIfRequired();
    }
    try {
        m_autoUpdate->checkForUpdateWithDialog(false);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error check for updates: %@"), exception.description());
    }
    if (DiaryApplication* application = DiaryApplication::shared())
        application->setStarted(true);
}

bool DiaryAppDelegate::showMainWindowOrTerminate()
{
    if (!m_mainWindowController)
        return true;
    try {
        m_mainWindowController->showWindow();
        return true;
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error showing main window: %@"), exception.description());
        terminateApplication();
        return false;
    }
}

void DiaryAppDelegate::showProgressIndicator(ProgressIndicator&, float progress, const QString& title)
{
    m_progressWindowController->setProgress(progress);
    m_progressWindowController->setTitle(title);
    m_progressWindowController->showWindow();
}

void DiaryAppDelegate::hideProgressIndicator(ProgressIndicator&)
{
    m_progressWindowController->close();
}

void DiaryAppDelegate::applicationShouldTerminate()
{
    m_terminating = true;
    const bool agentTakesStore = m_daemonController && m_daemonController->agentUsage() == AgentUsage::always;

    if (DiaryApplication* application = DiaryApplication::shared())
        application->setStarted(false);
    disposePasswordWindow();
    disposeDataBoundObjects();
    foundation::UserDefaults::standard().synchronize();
    DisposeCenter::sharedCenter().disposeRef(&m_applicationConfiguration);

    // The store is saved and unloaded above: only now may the agent take it.
    if (m_daemonController) {
        if (agentTakesStore) {
            m_daemonController->startDaemonIfRequiredAndConnectToDatabase(true);
        } else {
            m_daemonController->terminateIfRunning();
            m_daemonController->removeFromAutoLaunchManager();
        }
    }
    DisposeCenter::sharedCenter().disposeRef(&m_daemonController);
    // Requests to the agent are one-way: they must have left before the process ends.
    sys::DistributedNotificationCenter::defaultCenter().flush();
}
