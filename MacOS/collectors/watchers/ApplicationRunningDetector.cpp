#include "ApplicationRunningDetector.h"

#include "platform/sources/ApplicationIdentities.h"
#include "platform/system/ProcessList.h"

#include <algorithm>

ApplicationRunningDetector::ApplicationRunningDetector(QString bundleID, QObject* parent)
    : QObject(parent)
    , m_bundleID(std::move(bundleID))
{
    m_timer.setInterval(defaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &ApplicationRunningDetector::update);
}

ApplicationRunningDetector::~ApplicationRunningDetector() = default;

void ApplicationRunningDetector::start()
{
    if (m_started)
        return;
    m_started = true;
    m_timer.start();
    update();
}

void ApplicationRunningDetector::stop()
{
    if (!m_started)
        return;
    m_timer.stop();
    m_started = false;
}

void ApplicationRunningDetector::dispose()
{
    stop();
}

void ApplicationRunningDetector::update()
{
    const std::optional<sources::ApplicationIdentity> identity = sources::ApplicationIdentities::forBundleIdentifier(m_bundleID);
    bool running = false;
    if (identity) {
        const QList<sys::ProcessRecord> processes = sys::ProcessList::ownProcesses();
        running = std::any_of(processes.cbegin(), processes.cend(),
            [&identity](const sys::ProcessRecord& process) { return identity->matchesExecutable(process.executablePath); });
    }
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    Q_EMIT isRunningChanged(running);
}
