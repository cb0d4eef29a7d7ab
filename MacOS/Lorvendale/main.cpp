#include "ProgramClasses.h"

#include "MacOS/daypage/mail/OpenedMailCopies.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/entry/DiaryApplication.h"
#include "MacOS/shell/entry/OptionKeyExit.h"
#include "MacOS/shell/entry/ProcessPreparation.h"
#include "MacOS/shell/entry/StartupAlerts.h"
#include "platform/appkit/SpellChecker.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/TerminationSignals.h"

int main(int argc, char** argv)
{
    sys::TerminationSignals::prepareProcess();
    QCoreApplication::setApplicationName(sys::InstallLayout::mainProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVENDALE_VERSION));
    DiaryApplication application(argc, argv);
    // Ending the program by a signal still ends the run cleanly.
    sys::TerminationSignals terminationSignals([&application](int) { application.terminate(); });

    MessageBoxStartupAlerts alerts;
    if (OptionKeyExit::requested())
        return OptionKeyExit::perform(alerts);

    registerProgramClasses();
    ProcessPreparation::prepare(foundation::UserDefaults::standard(), alerts);
    // Ready by the time the day page shows its text.
    appkit::SpellChecker::loadSharedInBackground();
    // Copies of mails that an earlier run handed to the mail program have long been read.
    OpenedMailCopies::removeCopiesWrittenBefore(OpenedMailCopies::defaultFolder(), QDateTime::currentDateTimeUtc());

    DiaryAppDelegate delegate;
    application.setDelegate(&delegate);
    const int status = application.run();
    application.setDelegate(nullptr);
    return status;
}
