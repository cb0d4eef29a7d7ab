#include "DiaryApplication.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/kestromac/KSComponentCheck.h"

#include <QTimer>

DiaryApplication::DiaryApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_run([this] { end(); })
{
    // Closing a window does not end the program; its delegate decides.
    setQuitOnLastWindowClosed(false);
}

DiaryApplication::~DiaryApplication() = default;

DiaryApplication* DiaryApplication::shared()
{
    return qobject_cast<DiaryApplication*>(QCoreApplication::instance());
}

int DiaryApplication::run()
{
    return run(KSComponentCheck::sharedInstance());
}

int DiaryApplication::run(KSComponentCheck& componentCheck)
{
    m_componentCheck = &componentCheck;
    if (!m_componentCheck->checkComponentCompatibility()) {
        m_componentCheck = nullptr;
        ClassLogger(QStringLiteral("DiaryApplication")).log(QStringLiteral("exit due to failed component compatibility check"));
        return 1;
    }
    if (m_delegate) {
        QTimer::singleShot(0, this, [this] {
            if (m_delegate && !m_run.isTerminating())
                m_delegate->applicationDidFinishLaunching();
        });
    }
    return m_run.exec();
}

void DiaryApplication::terminate(int status)
{
    m_run.terminate(status);
}

void DiaryApplication::end()
{
    if (m_delegate)
        m_delegate->applicationShouldTerminate();
    if (m_componentCheck)
        m_componentCheck->updateComponentCompatibility();
}

bool DiaryApplication::presentError(const foundation::Error& error)
{
    ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
    const bool allowVisible = indicator.allowVisible();
    indicator.setAllowVisible(false);
    const bool recovered = appkit::presentError(error);
    indicator.setAllowVisible(allowVisible);
    return recovered;
}

bool DiaryApplication::presentErrorOfView(const foundation::Error& error)
{
    if (DiaryApplication* application = shared())
        return application->presentError(error);
    return appkit::presentError(error);
}

void DiaryApplication::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    Q_EMIT startedChanged(started);
}
