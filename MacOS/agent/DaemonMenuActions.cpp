#include "DaemonMenuActions.h"

#include "menubar/MainProgramAccess.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/agent/AutoLaunchedManager.h"
#include "MacOS/shell/application/ModalAlerts.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "platform/system/InstallLayout.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

DaemonMenuActions::System systemOf(std::function<void()> terminateAgent)
{
    const MainProgramAccess mainProgram = MainProgramAccess::system();
    DaemonMenuActions::System system;
    system.mainProgramRunning = mainProgram.isRunning;
    system.launchMainProgram = mainProgram.launch;
    system.postNotification = mainProgram.postNotification;
    system.terminateAgent = std::move(terminateAgent);
    // Shown without an event loop of its own: the agent goes on collecting meanwhile.
    system.alert = [alerts = std::make_shared<MessageBoxModalAlerts>()](const QString& message, const QString& informativeText) {
        alerts->show({message, informativeText, {}, {}}, nullptr, {});
    };
    return system;
}

} // namespace

DaemonMenuActions::DaemonMenuActions(std::function<void()> terminateAgent, QObject* parent)
    : DaemonMenuActions(systemOf(std::move(terminateAgent)), parent)
{
}

DaemonMenuActions::DaemonMenuActions(System system, QObject* parent)
    : QObject(parent)
    , m_system(std::move(system))
    , m_bundleFileRef(sys::FileReference::make(QCoreApplication::applicationFilePath()))
{
}

bool DaemonMenuActions::isMainProgramRunning()
{
    return MainProgramAccess::system().isRunning();
}

QString DaemonMenuActions::bundlePath() const
{
    const std::optional<QString> path = m_bundleFileRef ? m_bundleFileRef->resolvedPath() : std::nullopt;
    return path.value_or(QCoreApplication::applicationFilePath());
}

void DaemonMenuActions::statusItemClickedQuitMenu()
{
    // The main program adds the agent again when its setting asks for it.
    AutoLaunchedManager().removeAutoLaunchApplication(AutoLaunchedManager::suffixForApplicationName(QFileInfo(bundlePath()).fileName()));
    if (m_system.terminateAgent)
        m_system.terminateAgent();
}

void DaemonMenuActions::statusItemClickedPreferencesMenu()
{
    if (m_system.mainProgramRunning()) {
        m_system.postNotification(ProgramNotifications::openPreferences);
        return;
    }
    QString why;
    if (!m_system.launchMainProgram({QStringLiteral("-openpreferences"), QStringLiteral("1")}, &why))
        error(QStringLiteral("error launching application: %@"), why);
}

void DaemonMenuActions::statusItemClickedDiaryMenu()
{
    // A running main program comes forward on today's page instead of starting again.
    if (m_system.mainProgramRunning()) {
        m_system.postNotification(ProgramNotifications::showCurrentPage);
        return;
    }
    QString why;
    if (m_system.launchMainProgram({}, &why))
        return;
    const QString path = sys::InstallLayout::mainProgramPath();
    error(QStringLiteral("unable to launch main application '%@': %@"), path, why);
    m_system.alert(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("UnableToOpenMainWindow")),
                   LocalizationAdditions::localizedStringForKey(this, QStringLiteral("PleaseContactProductSupport")) + QStringLiteral("\n\n")
                       + QStringLiteral("Application-Path: %1").arg(path));
}
