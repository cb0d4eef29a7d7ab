#include "ProgramClasses.h"

#include "MacOS/agent/DaemonAppDelegate.h"
#include "MacOS/agent/TrashDetector.h"
#include "MacOS/shell/entry/ProcessPreparation.h"
#include "MacOS/shell/entry/StartupAlerts.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    sys::TerminationSignals::prepareProcess();
    QCoreApplication::setApplicationName(sys::InstallLayout::agentProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVENDALE_VERSION));
    QApplication application(argc, argv);
    // The agent has no window: it runs until it is told to quit.
    application.setQuitOnLastWindowClosed(false);

    registerProgramClasses();
    MessageBoxStartupAlerts alerts;
    ProcessPreparation::prepare(foundation::UserDefaults::standard(), alerts);

    DaemonAppDelegate delegate;
    TrashDetector trashDetector([&delegate] { delegate.terminateApplication(); });
    trashDetector.awakeFromNib();
    // Ending the agent by a signal still lets go of the store cleanly.
    sys::TerminationSignals terminationSignals([&delegate](int) { delegate.terminateApplication(); });
    return delegate.run();
}
