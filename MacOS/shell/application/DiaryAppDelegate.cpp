#include "DiaryAppDelegate.h"

#include "MakerAddresses.h"
#include "OldStorageConversion.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/UsageTracking.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/progress/ProgressWindowController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kestromac/KSAutoUpdate.h"
#include "platform/kestromac/KSAutoUpdatePrefPane.h"
#include "platform/system/AgentService.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessEndWait.h"
#include "platform/system/ProcessList.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScreen>

namespace {

DiaryAppDelegate::Dependencies completed(DiaryAppDelegate::Dependencies dependencies)
{
    if (!dependencies.makeDaemonController)
        dependencies.makeDaemonController = [](DaemonControllerDelegate* delegate) { return std::make_unique<DaemonController>(delegate); };
    if (!dependencies.alerts)
        dependencies.alerts = std::make_shared<MessageBoxModalAlerts>();
    if (!dependencies.terminate) {
        dependencies.terminate = [](int status) {
            if (DiaryApplication* application = DiaryApplication::shared())
                application->terminate(status);
        };
    }
    if (!dependencies.isTerminating) {
        dependencies.isTerminating = [] {
            const DiaryApplication* application = DiaryApplication::shared();
            return application && application->isTerminating();
        };
    }
    return dependencies;
}

// How long another copy of the program may take to save and let go before launching goes on.
constexpr std::chrono::milliseconds otherCopyEndTime{15000};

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
    m_mainMenu->validateAll();
}

DiaryAppDelegate::~DiaryAppDelegate()
{
    if (ProgressIndicator::sharedIndicator().delegate() == this)
        ProgressIndicator::sharedIndicator().setDelegate(nullptr);
    disposePasswordWindow();
    if (m_newsletter)
        m_newsletter->setDelegate(nullptr);
}

void DiaryAppDelegate::terminateApplication(int status)
{
    m_dependencies.terminate(status);
}

void DiaryAppDelegate::quit()
{
    if (isTerminating() || m_quitQuestionOpen)
        return;
    store::Context* context = m_databaseController->loaded() ? m_databaseController->context() : nullptr;
    if (!context) {
        terminateApplication();
        return;
    }
    m_databaseController->storePendingEdits();
    foundation::Error failure;
    if (ContextAdditions::save(*context, &failure)) {
        terminateApplication();
        return;
    }
    // The ending would save once more, fail and drop them: the user decides, on a later turn.
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    const CoreDatabase::Trouble trouble = CoreDatabase::troubleOf(failure);
    const QString reason = trouble == CoreDatabase::Trouble::None ? failure.localizedDescription() : m_databaseController->troubleTexts(trouble).first;
    m_quitQuestionOpen = true;
    m_dependencies.alerts->show({text("UnsavedChangesAtQuitMessage"), foundation::format(text("UnsavedChangesAtQuitInformation"), reason),
                                 text("UnsavedChangesAtQuitTryAgain"), text("UnsavedChangesAtQuitQuitAnyway")},
                                this, [this](bool tryAgain) {
                                    m_quitQuestionOpen = false;
                                    if (tryAgain) {
                                        quit();
                                        return;
                                    }
                                    error(QStringLiteral("the user quits although the latest changes could not be saved"));
                                    terminateApplication();
                                });
}

bool DiaryAppDelegate::isTerminating() const
{
    return m_terminated || m_dependencies.isTerminating();
}

void DiaryAppDelegate::applicationDidFinishLaunching()
{
    m_mainMenu->removeDeveloperMenu();
    m_autoUpdate = std::make_unique<KSAutoUpdate>();
    holdProgramName();

    migrateOldAgentSettings();
    askForUsageDataConsent([this] { endAgentsAndCopies(); });
}

void DiaryAppDelegate::endAgentsAndCopies()
{
    if (isTerminating())
        return;
    // The launch level stays open until the diary is loaded (continueLoadingAfterPasswordCheck).
    ProgressIndicator::sharedIndicator().push(2, LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ProgressIndicatorLabel_LoadingRuntime")));
    killOtherRunningApps([this] { takeStoreFromAgent(); });
}

void DiaryAppDelegate::holdProgramName()
{
    // Queued behind an older copy that still holds it: the name passes on when that one ends.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.interface()->registerService(sys::AgentService::mainProgramServiceName, QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
}

void DiaryAppDelegate::takeStoreFromAgent()
{
    if (isTerminating())
        return;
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

void DiaryAppDelegate::askForUsageDataConsent(std::function<void()> then)
{
    UsageTracking& tracker = UsageTracking::sharedTracker();
    if (!tracker.hasUnsentData()) {
        then();
        return;
    }
    auto general = std::make_unique<ConfigurationNode>(AgentUsage::nodeKey);
    const QVariant allowed = general->value(allowSendingDebugInfoKey);
    DisposeCenter::sharedCenter().disposeRef(&general);
    if (allowed.isValid()) {
        if (foundation::variantToBool(allowed))
            tracker.sendData();
        then();
        return;
    }
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_dependencies.alerts->show({text("debugging_info_title"), text("debugging_info_text"), text("debugging_info_yes"), text("debugging_info_no")}, this,
                                [this, then = std::move(then)](bool yes) {
                                    if (isTerminating())
                                        return;
                                    auto answered = std::make_unique<ConfigurationNode>(AgentUsage::nodeKey);
                                    answered->setValue(yes, allowSendingDebugInfoKey);
                                    DisposeCenter::sharedCenter().disposeRef(&answered);
                                    if (yes)
                                        UsageTracking::sharedTracker().sendData();
                                    then();
                                });
}

void DiaryAppDelegate::killOtherRunningApps(std::function<void()> then)
{
    const sys::SessionCopies others = sys::ProcessList::otherCopiesInThisSession(sys::InstallLayout::mainProgramName);
    if (!others.newer.isEmpty()) {
        // Started at the same moment as a newer copy: that one ends this one and goes on.
        error(QStringLiteral("a newer copy of the program (pid '%d') takes over"), others.newer.first());
        terminateApplication();
        return;
    }
    if (others.older.isEmpty()) {
        then();
        return;
    }
    error(QStringLiteral("there are %d other processes"), others.older.size());
    for (const qint64 pid : others.older) {
        if (!sys::ProcessList::killProcessWithID(pid))
            error(QStringLiteral("error killing with pid '%d'"), pid);
    }
    // Each saves and lets go of the store as it ends; none may still hold it when we load. The
    // event loop runs meanwhile, so that this copy can end too when it is asked to.
    sys::ProcessEndWait::start(others.older, otherCopyEndTime, this, [this, then = std::move(then)](const QList<qint64>& remaining) {
        for (const qint64 pid : remaining)
            error(QStringLiteral("the process with pid '%d' did not end"), pid);
        if (!isTerminating())
            then();
    });
}

void DiaryAppDelegate::daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController*)
{
    if (isTerminating())
        return;
    // Only now that no other program holds the store may its folder be set aside.
    if (!convertOldStorage())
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

bool DiaryAppDelegate::convertOldStorage()
{
    OldStorageConversion conversion = OldStorageConversion::forThisInstallation();
    if (!conversion.isNeeded() || conversion.run())
        return true;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    alertThenTerminate({text("OldStorageConversionFailed"),
                        foundation::format(text("OldStorageConversionFailedInformation"), conversion.oldStoragePath(), conversion.failureReason()),
                        QStringLiteral("OK"), {}},
                       1);
    return false;
}

void DiaryAppDelegate::failLaunch(const foundation::Error& failure)
{
    error(QStringLiteral("unable to create data bound objects: %@"), ErrorAdditions::recursiveDescription(failure, true, false));
    alertAndTerminate(QStringLiteral("Unable to launch Lorvendale"), failure, 0);
}

void DiaryAppDelegate::alertAndTerminate(const QString& message, const foundation::Error& failure, int status)
{
    const QUrl support = MakerAddresses::supportPage();
    const QString supportText = support.isEmpty() ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("TheSupportPage")) : support.toString();
    const QString informative = QStringLiteral("Open ") + supportText + QStringLiteral(" and tell us about this error:\n\n")
        + ErrorAdditions::recursiveDescription(failure, true, true);
    alertThenTerminate({message, informative, QStringLiteral("OK"), {}}, status);
}

void DiaryAppDelegate::alertThenTerminate(const ModalAlerts::Alert& alert, int status)
{
    ProgressIndicator::sharedIndicator().setAllowVisible(false);
    // Also when the program is ended another way while the alert is still open.
    m_alertedFailureStatus = status;
    m_dependencies.alerts->show(alert, this, [this, status](bool) { terminateApplication(status); });
}

void DiaryAppDelegate::continueLoadingAfterPasswordCheck()
{
    ProgressIndicator::sharedIndicator().stepTitle(
        LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ProgressIndicatorLabel_LoadingDatabase")));
    // Loading holds the main thread: the progress window is on screen and drawn first.
    m_progressWindowController->performWhenShown([this] {
        if (!isTerminating())
            loadDiaryAndShowWindows();
    });
}

void DiaryAppDelegate::loadDiaryAndShowWindows()
{
    ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
    if (!ElementInfo::defaultElementsConfigured())
        ElementInfo::resetDefaultElements();
    foundation::Error failure;
    if (!createDataBoundObjects(&failure)) {
        failLaunch(failure);
        return;
    }
    indicator.step();
    indicator.popTitle();

    // Without a preference window the program shows its main window: it never runs without one.
    if (!foundation::UserDefaults::standard().boolValue(openPreferencesOption) || !showPreferenceWindow()) {
        if (!showMainWindowOrTerminate())
            return;
        showWelcomeWindowIfRequired();
    }
    // Before the user edits anything that could not be kept.
    tellStoreTrouble(m_databaseController->storeTrouble());
    if (isTerminating())
        return;
    try {
        if (KSAutoUpdatePrefPane::checksAtLaunch())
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
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_alertedFailureStatus != 0)
        terminateApplication(m_alertedFailureStatus);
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
    DisposeCenter::sharedCenter().disposeLater(&m_daemonController);
    // Requests to the agent are one-way: they must have left before the process ends.
    sys::DistributedNotificationCenter::defaultCenter().flush();
}
