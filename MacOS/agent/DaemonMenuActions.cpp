#include "DaemonMenuActions.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/agent/AutoLaunchedManager.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace {

DaemonMenuActions::System systemOf(std::function<void()> terminateAgent)
{
    DaemonMenuActions::System system;
    system.mainProgramRunning = DaemonMenuActions::isMainProgramRunning;
    system.launchMainProgram = [](const QStringList& arguments, QString* why) {
        return sys::ProgramLauncher::launchDetached(sys::InstallLayout::mainProgramPath(), arguments, nullptr, why);
    };
    system.postNotification = [](const QString& name) { sys::DistributedNotificationCenter::defaultCenter().post(name); };
    system.terminateAgent = std::move(terminateAgent);
    system.alert = [](const QString& message, const QString& informativeText) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), message);
        box.setInformativeText(informativeText);
        box.exec();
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
    const QString mainProgram = sys::InstallLayout::mainProgramPath();
    const QList<sys::ProcessRecord> processes = sys::ProcessList::ownProcesses();
    return std::any_of(processes.cbegin(), processes.cend(), [&mainProgram](const sys::ProcessRecord& record) { return record.executablePath == mainProgram; });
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
