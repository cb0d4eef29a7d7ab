#include "FrontAppSwitchedDetector.h"

#include "platform/system/ApplicationWorkspace.h"

FrontAppSwitchedDetector& FrontAppSwitchedDetector::detector()
{
    static FrontAppSwitchedDetector shared;
    return shared;
}

void FrontAppSwitchedDetector::registerCallback(FrontAppSwitchedDetectorCallback* callback)
{
    const QMutexLocker locker(&m_mutex);
    m_callbacks.append(callback);
    if (m_callbacks.size() == 1)
        installHandler();
}

void FrontAppSwitchedDetector::unregisterCallback(FrontAppSwitchedDetectorCallback* callback)
{
    if (m_callbacks.isEmpty()) {
        error(QStringLiteral("negative reference counter"));
        return;
    }
    m_callbacks.removeAll(callback);
    if (m_callbacks.isEmpty())
        removeHandler();
}

bool FrontAppSwitchedDetector::isListening() const
{
    const QMutexLocker locker(&m_mutex);
    return bool(m_handler);
}

void FrontAppSwitchedDetector::installHandler()
{
    const std::shared_ptr<sys::ApplicationWorkspace> workspace = sys::ApplicationWorkspace::shared();
    if (!workspace) {
        error(QStringLiteral("error '%d' installing application event handler"), -1);
        return;
    }
    m_handler = QObject::connect(workspace.get(), &sys::ApplicationWorkspace::activeApplicationChanged, workspace.get(), [this] { callback(); });
}

void FrontAppSwitchedDetector::removeHandler()
{
    QObject::disconnect(m_handler);
    m_handler = {};
}

void FrontAppSwitchedDetector::callback()
{
    const QList<FrontAppSwitchedDetectorCallback*> callbacks = m_callbacks;
    try {
        for (FrontAppSwitchedDetectorCallback* each : callbacks)
            each->frontAppSwitched(this);
    } catch (const std::exception& exception) {
        error(QStringLiteral("error invoking callbacks: %@"), QString::fromLocal8Bit(exception.what()));
    }
}
