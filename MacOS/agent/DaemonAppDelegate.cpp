#include "DaemonAppDelegate.h"

#include "AgentTrayIcon.h"
#include "DaemonMenuActions.h"

#include "Core/logging/ExceptionAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/KeyboardModifiers.h"
#include "platform/system/ProcessList.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

// How long another agent may take to let go of the store and the service name.
constexpr double otherAgentEndSeconds = 10.0;

DaemonAppDelegate::Dependencies completed(DaemonAppDelegate::Dependencies dependencies)
{
    if (!dependencies.mainProgramRunning)
        dependencies.mainProgramRunning = DaemonMenuActions::isMainProgramRunning;
    if (!dependencies.exitApplication)
        dependencies.exitApplication = [] { QCoreApplication::exit(0); };
    if (!dependencies.keepOtherAgents)
        dependencies.keepOtherAgents = [] { return sys::KeyboardModifiers::shiftKeyHeld(); };
    return dependencies;
}

} // namespace

DaemonAppDelegate::DaemonAppDelegate(QObject* parent)
    : DaemonAppDelegate(Dependencies{}, parent)
{
}

DaemonAppDelegate::DaemonAppDelegate(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_dependencies(completed(std::move(dependencies)))
{
}

DaemonAppDelegate::~DaemonAppDelegate()
{
    if (!m_terminating)
        applicationShouldTerminate();
}

void DaemonAppDelegate::applicationDidFinishLaunching()
{
    try {
        info(QStringLiteral("launching ..."));
        killOtherRunningDaemons();

        m_menuActions = std::make_unique<DaemonMenuActions>([this] { terminateApplication(); });
        if (m_dependencies.showStatusItem)
            m_statusItem = std::make_unique<AgentTrayIcon>(m_menuActions.get());
        info(QStringLiteral("status item controller created"));

        m_connection = std::make_unique<sys::DaemonCommunicationAdaptor>(*this);
        if (!m_connection->registerService())
            error(QStringLiteral("unable to serve the remote service"));
        info(QStringLiteral("service connection created"));

        const QString option = foundation::UserDefaults::standard().string(databaseOption);
        if (option == QLatin1String("connect")) {
            log(QStringLiteral("connect to database due to command line parameter"));
            openDatabaseAndStartCollecting();
        } else if (option == QLatin1String("disconnect")) {
            log(QStringLiteral("don't connect to database due to command line parameter"));
        } else if (!m_dependencies.mainProgramRunning()) {
            log(QStringLiteral("connect to database because gui isn't running"));
            openDatabaseAndStartCollecting();
        }
        info(QStringLiteral("launched"));
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception in applicationDidFinishLaunching: %@"), ExceptionAdditions::descriptionWithCallStack(exception));
        QCoreApplication::exit(1);
    }
}

void DaemonAppDelegate::killOtherRunningDaemons()
{
    if (m_dependencies.keepOtherAgents())
        return;
    QList<qint64> others = sys::ProcessList::ownProgramIdsForName(sys::InstallLayout::agentProgramName);
    others.removeAll(qint64(::getpid()));
    if (others.isEmpty())
        return;
    error(QStringLiteral("there are %d other daemon processes"), others.size());
    for (const qint64 pid : others) {
        info(foundation::format(QStringLiteral("kill process with id %@"), pid));
        if (!sys::ProcessList::killProcessWithID(pid))
            error(QStringLiteral("error killing daemon with pid '%d'"), pid);
    }
    // None of them may still hold the store or the service's name when this agent goes on.
    for (const qint64 pid : others) {
        if (!sys::ProcessList::waitForProcessTermination(pid, otherAgentEndSeconds))
            error(QStringLiteral("the daemon with pid '%d' did not end"), pid);
    }
}

void DaemonAppDelegate::terminateApplication()
{
    applicationShouldTerminate();
    m_dependencies.exitApplication();
}

void DaemonAppDelegate::applicationShouldTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    try {
        info(QStringLiteral("terminating ..."));
        if (m_connection)
            m_connection->unregisterService();
        DisposeCenter::sharedCenter().disposeRef(&m_connection);
        stopCollectingAndCloseDatabase();
        DisposeCenter::sharedCenter().disposeRef(&m_statusItem);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception in applicationShouldTerminate: %@"), ExceptionAdditions::descriptionWithCallStack(exception));
    }
}
