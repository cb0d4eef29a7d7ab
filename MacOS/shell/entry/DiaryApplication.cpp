#include "DiaryApplication.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/kestromac/KSComponentCheck.h"

DiaryApplication::DiaryApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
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
    return exec();
}

void DiaryApplication::terminate(QObject* sender)
{
    Q_UNUSED(sender);
    if (m_componentCheck)
        m_componentCheck->updateComponentCompatibility();
    // Leaves every event loop, modal ones included: termination is never cancelled.
    exit(0);
}

void DiaryApplication::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    Q_EMIT startedChanged(started);
}
