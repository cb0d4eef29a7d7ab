#pragma once

#include "MainMenu.h"
#include "ModalAlerts.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/entry/DiaryApplication.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/RunningCollectors.h"
#include "MacOS/shell/password/DiaryDatabasePasswordWindowController.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/Error.h"
#include "platform/kestromac/KSNewsletterSubscription.h"

#include <QObject>
#include <QPointer>

class QDialog;
#include <QString>

#include <functional>
#include <memory>

class ConfigurationNode;
class DiaryDatabaseController;
class KSAutoUpdate;
class ProgressWindowController;


// The main program's application delegate: it launches the program (takes the store from the
// agent, asks for the password of a protected store, loads the diary with its services and
// collectors, opens the main window), carries out the program's menu items, deletes the diary
// on request, and at quit saves, unloads and hands the store back to the agent. It owns the
// database controller, the main window controller, the collector manager and the agent control.
class DiaryAppDelegate : public QObject,
                         public LoggingAdditions,
                         public DiaryApplicationDelegate,
                         public DaemonControllerDelegate,
                         public DiaryDatabasePasswordWindowControllerDelegate,
                         public ProgressIndicatorDelegate,
                         public MainMenu::Target,
                         public KSNewsletterSubscriptionDelegate {
    Q_OBJECT
public:
    static inline const QString deleteDatabaseNotificationName = QStringLiteral("DiaryNotificationName_DeleteDatabase");
    static inline const QString openPreferencesNotificationName = ProgramNotifications::openPreferences;
    static inline const QString applicationConfigurationKey = QStringLiteral("App");
    static inline const QString showWelcomeScreenKey = QStringLiteral("ShowWelcomeScreen");
    static inline const QString allowSendingDebugInfoKey = QStringLiteral("AllowSendingDebugInfo");
    static inline const QString useDaemonKey = QStringLiteral("UseDaemon");
    static inline const QString askedUserToUseDaemonKey = QStringLiteral("AskedUserToUseDaemon");
    static inline const QString openPreferencesOption = QStringLiteral("openpreferences");
    static inline const QString oldDaemonFolderName = QStringLiteral("Daemon.noindex");

    // What the delegate works with; tests give their own.
    struct Dependencies {
        std::function<std::unique_ptr<DaemonController>(DaemonControllerDelegate*)> makeDaemonController;
        std::shared_ptr<ModalAlerts> alerts;
        // Asks the program to end with the exit status and returns at once: the run leaves its
        // event loops and calls applicationShouldTerminate once the outermost has returned.
        std::function<void(int status)> terminate;
        // Whether the end was asked for.
        std::function<bool()> isTerminating;
    };

    explicit DiaryAppDelegate(QObject* parent = nullptr);
    explicit DiaryAppDelegate(Dependencies dependencies, QObject* parent = nullptr);
    ~DiaryAppDelegate() override;

    // Launching (DiaryAppDelegate.cpp).
    void applicationDidFinishLaunching() override;
    void daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController* controller) override;
    bool passwordWindowControllerTryPassword(DiaryDatabasePasswordWindowController* controller, const QString& password) override;
    void passwordWindowControllerCanceled(DiaryDatabasePasswordWindowController* controller) override;
    void continueLoadingAfterPasswordCheck();
    // Ends the older copies of the program in this session and goes on with `then` once they
    // are gone, the event loop running meanwhile; a copy that sees a newer one ends itself.
    void killOtherRunningApps(std::function<void()> then);
    void showProgressIndicator(ProgressIndicator& indicator, float progress, const QString& title) override;
    void hideProgressIndicator(ProgressIndicator& indicator) override;

    // The settings steps of launching, each on a node made for it.
    static void migrateOldAgentSettings();
    void askForUsageDataConsent(std::function<void()> then);
    void endAgentsAndCopies();

    // The data-bound objects (DiaryAppDelegateDataBoundObjects.cpp).
    bool createDataBoundObjects(foundation::Error* error = nullptr);
    void disposeDataBoundObjects();
    void openPreferencesNotification();
    // Tells the user that the diary cannot be saved (its file is damaged or cannot be written).
    void tellStoreTrouble(CoreDatabase::Trouble trouble);

    // Termination: the ending, once, after the run's event loops have returned.
    void applicationShouldTerminate() override;
    // Asks for the end of the program (see Dependencies::terminate).
    void terminateApplication(int status = 0);
    // The user quits (the menu, the main window's close): the diary is saved first; when the
    // changes cannot be saved the user is told and chooses to try again or to quit anyway.
    void quit();
    bool isQuitQuestionOpen() const { return m_quitQuestionOpen; }

    // Deleting the diary (DiaryAppDelegateDatabaseDeletion.cpp).
    void registerForDatabaseDeletionNotifications();
    void unregisteForDatabaseDeletionNotifications();
    void deleteDatabaseNotification();
    void deleteDatabaseWithoutAsking();

    // Around an update install (DiaryAppDelegateAutoUpdate.cpp).
    void prepareForUpdateInstall();
    void updateInstallFailed();

    // Menu items (DiaryAppDelegateMenuActions.cpp).
    void performMenuItem(MainMenu::Item item) override;
    bool validateMenuItem(MainMenu::Item item) const override;
    void showMainWindow(bool fromMenuItem);
    void openQuickStartGuide();
    // False when the program has no preference window.
    bool showPreferenceWindow();
    void close();
    void showUsedDays();
    void generateTestData();
    void checkForUpdate();
    void openNewsletterSubscriptionWindow();
    void contactSupport();
    void showAboutDialog();
    void newsletterSubscriptionDidEnd(KSNewsletterSubscription& subscription, bool subscribed) override;
    static QString quickStartGuideNameForLocale(const QString& localeName);
    // The guide of the user's language beside the program.
    static QString quickStartGuidePath();
    static QString creditsText();
    // The about box while it is open.
    QDialog* aboutDialog() const { return m_aboutDialog; }

    // The welcome screen (DiaryAppDelegateWelcomeScreen.cpp).
    // After loading: the window unless "ShowWelcomeScreen" says no.
    void showWelcomeWindowIfRequired();
    // Opens the window, or brings the open one to the front; false when the program has none.
    bool showWelcomeWindow();
    // Disposes the window, however it was opened; its closing comes here too.
    void hideWelcomeWindow();
    bool isWelcomeWindowVisible() const { return m_welcomeWindowController != nullptr; }
    appkit::WindowController* welcomeWindowController() const { return m_welcomeWindowController; }

    DiaryDatabaseController* databaseController() const { return m_databaseController.get(); }
    MainWindowController* mainWindowController() const { return m_mainWindowController; }
    DaemonController* daemonController() const { return m_daemonController.get(); }
    DiaryDatabasePasswordWindowController* passwordWindow() const { return m_passwordWindow; }
    appkit::WindowController* preferenceWindowController() const { return m_preferenceWindowController; }
    QObject* collector() const { return m_collectors.manager(); }
    ProgressWindowController* progressWindowController() const { return m_progressWindowController.get(); }
    MainMenu* mainMenu() const { return m_mainMenu.get(); }
    KSAutoUpdate* autoUpdate() const { return m_autoUpdate.get(); }
    // True from the moment the end was asked for.
    bool isTerminating() const;
    bool hasTerminated() const { return m_terminated; }

Q_SIGNALS:
    void welcomeWindowVisibilityChanged(bool visible);

private:
    void holdProgramName();
    void takeStoreFromAgent();
    // Converts the oldest storage when it lies about; false (told, ending) when it blocks the launch.
    bool convertOldStorage();
    void failLaunch(const foundation::Error& error);
    // The rest of continueLoadingAfterPasswordCheck, once the progress window shows.
    void loadDiaryAndShowWindows();
    void alertAndTerminate(const QString& message, const foundation::Error& failure, int status);
    // Ends the program once the user answered.
    void alertThenTerminate(const ModalAlerts::Alert& alert, int status);
    void createDefaultContent();
    void disposePasswordWindow();
    bool showMainWindowOrTerminate();
    QWidget* mainWindowWidget() const;

    Dependencies m_dependencies;
    std::unique_ptr<DiaryDatabaseController> m_databaseController;
    std::unique_ptr<ProgressWindowController> m_progressWindowController;
    std::unique_ptr<MainMenu> m_mainMenu;
    std::unique_ptr<KSAutoUpdate> m_autoUpdate;
    std::unique_ptr<ConfigurationNode> m_applicationConfiguration;
    std::unique_ptr<DaemonController> m_daemonController;
    QPointer<DiaryDatabasePasswordWindowController> m_passwordWindow;
    QPointer<MainWindowController> m_mainWindowController;
    QPointer<appkit::WindowController> m_preferenceWindowController;
    QPointer<appkit::WindowController> m_welcomeWindowController;
    RunningCollectors m_collectors;
    QPointer<KSNewsletterSubscription> m_newsletter;
    QPointer<QDialog> m_aboutDialog;
    bool m_terminated = false;
    // The status of a failure told in an alert that ends the program once answered.
    int m_alertedFailureStatus = 0;
    bool m_quitQuestionOpen = false;
};
