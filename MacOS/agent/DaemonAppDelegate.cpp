#include "DaemonAppDelegate.h"

#include "DaemonMenuActions.h"
#include "statusitem/StatusItemController.h"

#include "Core/logging/ExceptionAdditions.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/KeyboardModifiers.h"
#include "platform/system/ProcessList.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QTimer>

namespace {

// How long another agent may take to let go of the store and the service name.
constexpr double otherAgentEndSeconds = 10.0;

DaemonAppDelegate::Dependencies completed(DaemonAppDelegate::Dependencies dependencies, foundation::ApplicationRun& run)
{
    if (!dependencies.mainProgramRunning)
        dependencies.mainProgramRunning = DaemonMenuActions::isMainProgramRunning;
    if (!dependencies.terminate)
        dependencies.terminate = [&run] { run.terminate(); };
    if (!dependencies.keepOtherAgents)
        dependencies.keepOtherAgents = [] { return sys::KeyboardModifiers::shiftKeyHeld(); };
    if (!dependencies.agentUsage)
        dependencies.agentUsage = [] { return AgentUsage::fromValue(GeneralConfigurationAgentUsage().value()); };
    if (dependencies.loadRetryInterval <= std::chrono::milliseconds::zero())
        dependencies.loadRetryInterval = DaemonAppDelegate::databaseRetryInterval;
    return dependencies;
}

} // namespace

DaemonAppDelegate::DaemonAppDelegate(QObject* parent)
    : DaemonAppDelegate(Dependencies{}, parent)
{
}

DaemonAppDelegate::DaemonAppDelegate(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_run([this] { applicationShouldTerminate(); })
    , m_dependencies(completed(std::move(dependencies), m_run))
{
    m_databaseWait.setInterval(databaseWaitInterval);
    connect(&m_databaseWait, &QTimer::timeout, this, &DaemonAppDelegate::takeDatabaseWhenFree);
    if (!m_dependencies.tellUserInPassing) {
        // Without a tray the log alone says it (storeTroubleFound).
        m_dependencies.tellUserInPassing = [this](const QString& message, const QString& informativeText) {
            if (m_statusItem)
                m_statusItem->showWarning(message, informativeText);
        };
    }
    if (!m_dependencies.tellUser) {
        m_dependencies.tellUser = [this](const QString& message, const QString& informativeText) {
            if (m_statusItem && m_statusItem->showWarning(message, informativeText))
                return;
            // The main program says it in an alert as it finds the store.
            if (m_menuActions)
                m_menuActions->statusItemClickedDiaryMenu();
        };
    }
}

DaemonAppDelegate::~DaemonAppDelegate()
{
    if (!m_terminating)
        applicationShouldTerminate();
}

int DaemonAppDelegate::run()
{
    QTimer::singleShot(0, this, [this] {
        if (!m_run.isTerminating())
            applicationDidFinishLaunching();
    });
    return m_run.exec();
}

void DaemonAppDelegate::applicationDidFinishLaunching()
{
    try {
        info(QStringLiteral("launching ..."));
        if (!killOtherRunningDaemons())
            return;

        m_menuActions = std::make_unique<DaemonMenuActions>([this] { terminateApplication(); });
        if (m_dependencies.showStatusItem)
            m_statusItem = std::make_unique<StatusItemController>(m_menuActions.get(), m_dependencies.showInTray);
        info(QStringLiteral("status item controller created"));

        // Before the service is served: from then on the main program may hand over or end.
        watchMainProgram();
        m_connection = std::make_unique<sys::DaemonCommunicationAdaptor>(*this);
        if (!m_connection->registerService())
            error(QStringLiteral("unable to serve the remote service"));
        info(QStringLiteral("service connection created"));

        const QString option = foundation::UserDefaults::standard().string(databaseOption);
        if (option == QLatin1String("connect")) {
            log(QStringLiteral("connect to database due to command line parameter"));
            takeDatabase();
        } else if (option == QLatin1String("disconnect")) {
            log(QStringLiteral("don't connect to database due to command line parameter"));
        } else if (!m_dependencies.mainProgramRunning()) {
            log(QStringLiteral("connect to database because gui isn't running"));
            takeDatabase();
        } else {
            // The main program of this session holds the diary, or takes it from the agent.
            log(QStringLiteral("don't connect to database because the main program of this session runs"));
        }
        info(QStringLiteral("launched"));
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception in applicationDidFinishLaunching: %@"), ExceptionAdditions::descriptionWithCallStack(exception));
        m_run.terminate(1);
    }
}

bool DaemonAppDelegate::killOtherRunningDaemons()
{
    if (m_dependencies.keepOtherAgents())
        return true;
    const sys::SessionCopies others = sys::ProcessList::otherCopiesInThisSession(sys::InstallLayout::agentProgramName);
    if (!others.newer.isEmpty()) {
        // Started at the same moment as a newer agent: that one ends this one and goes on.
        error(QStringLiteral("a newer daemon process (pid '%d') takes over"), others.newer.first());
        terminateApplication();
        return false;
    }
    if (others.older.isEmpty())
        return true;
    error(QStringLiteral("there are %d other daemon processes"), others.older.size());
    for (const qint64 pid : others.older) {
        info(foundation::format(QStringLiteral("kill process with id %@"), pid));
        if (!sys::ProcessList::killProcessWithID(pid))
            error(QStringLiteral("error killing daemon with pid '%d'"), pid);
    }
    // None of them may still hold the store or the service's name when this agent goes on.
    for (const qint64 pid : others.older) {
        if (!sys::ProcessList::waitForProcessTermination(pid, otherAgentEndSeconds))
            error(QStringLiteral("the daemon with pid '%d' did not end"), pid);
    }
    return true;
}

void DaemonAppDelegate::watchMainProgram()
{
    if (m_dependencies.mainProgramServiceName.isEmpty() || !QDBusConnection::sessionBus().isConnected())
        return;
    m_mainProgramWatch = std::make_unique<QDBusServiceWatcher>(m_dependencies.mainProgramServiceName, QDBusConnection::sessionBus(),
                                                               QDBusServiceWatcher::WatchForUnregistration);
    connect(m_mainProgramWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this, &DaemonAppDelegate::mainProgramEnded);
    // One answer of the bus: it has the watch in place by then, as it serves a connection's
    // requests in order.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(m_dependencies.mainProgramServiceName);
}

void DaemonAppDelegate::terminateApplication()
{
    m_dependencies.terminate();
}

void DaemonAppDelegate::applicationShouldTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    try {
        info(QStringLiteral("terminating ..."));
        m_wantsDatabase = false;
        m_databaseWait.stop();
        m_mainProgramWatch.reset();
        if (m_connection)
            m_connection->unregisterService();
        DisposeCenter::sharedCenter().disposeRef(&m_connection);
        stopCollectingAndCloseDatabase();
        DisposeCenter::sharedCenter().disposeRef(&m_statusItem);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception in applicationShouldTerminate: %@"), ExceptionAdditions::descriptionWithCallStack(exception));
    }
}
