#include "CameraCaptureManager.h"

#include "platform/appkit/CameraSystem.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QMutex sharedInstanceMutex;
CameraCaptureManager* sharedManager = nullptr;

} // namespace

CameraCaptureManager* CameraCaptureManager::sharedInstance()
{
    const QMutexLocker locker(&sharedInstanceMutex);
    if (!sharedManager) {
        sharedManager = new CameraCaptureManager(appkit::CameraSystem::shared());
        sharedManager->moveToThread(qApp->thread());
        sharedManager->setParent(qApp);
    }
    return sharedManager;
}

CameraCaptureManager::CameraCaptureManager(std::shared_ptr<appkit::CameraSystem> system)
    : m_system(std::move(system))
{
    if (m_system) {
        connect(m_system.get(), &appkit::CameraSystem::deviceConnected, this, [this] {
            info(QStringLiteral("capture device was connected"));
            checkForCamera();
        });
        connect(m_system.get(), &appkit::CameraSystem::deviceDisconnected, this, [this] {
            info(QStringLiteral("capture device was disconnected"));
            checkForCamera();
        });
    }
    checkForCamera();
}

CameraCaptureManager::~CameraCaptureManager() = default;

void CameraCaptureManager::checkForCamera()
{
    const QList<appkit::CameraDevice> devices = m_system ? m_system->videoInputDevices() : QList<appkit::CameraDevice>();
    if (devices.isEmpty()) {
        info(QStringLiteral("no video input device found"));
    } else {
        info(foundation::format(QStringLiteral("%d video input device(s) found:"), int(devices.size())));
        for (const appkit::CameraDevice& device : devices)
            info(foundation::format(QStringLiteral("device: %@"), device.displayName));
    }
    const bool found = !devices.isEmpty();
    if (found != m_hasCamera) {
        m_hasCamera = found;
        Q_EMIT hasCameraChanged();
    }
}

bool CameraCaptureManager::addObserver(CameraCaptureManagerObserver* observer)
{
    {
        const QMutexLocker locker(&m_mutex);
        for (const Registration& registration : std::as_const(m_observers)) {
            if (registration.observer == observer)
                return false;
        }
        // The context object belongs to the registering thread, so that frames posted to it
        // arrive there.
        m_observers.append({observer, std::shared_ptr<QObject>(new QObject, [](QObject* context) { context->deleteLater(); })});
    }
    QMetaObject::invokeMethod(this, [this] { updateCamera(); }, Qt::QueuedConnection);
    return true;
}

bool CameraCaptureManager::removeObserver(CameraCaptureManagerObserver* observer)
{
    {
        const QMutexLocker locker(&m_mutex);
        const auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                        [observer](const Registration& registration) { return registration.observer == observer; });
        if (found == m_observers.end())
            return false;
        m_observers.erase(found);
    }
    QMetaObject::invokeMethod(this, [this] { updateCamera(); }, Qt::QueuedConnection);
    return true;
}

void CameraCaptureManager::setPreferredDeviceID(const QString& deviceID)
{
    m_preferredDeviceID = deviceID;
    QList<Registration> observers;
    {
        const QMutexLocker locker(&m_mutex);
        if (m_observers.isEmpty())
            return;
        observers = std::exchange(m_observers, {});
    }
    updateCamera();
    {
        const QMutexLocker locker(&m_mutex);
        m_observers = observers + m_observers;
    }
    updateCamera();
}

void CameraCaptureManager::updateCamera()
{
    qsizetype observers = 0;
    {
        const QMutexLocker locker(&m_mutex);
        observers = m_observers.size();
    }
    if (observers > 0 && m_state == Closed)
        open();
    else if (observers == 0 && m_state == Opened)
        close();
}

void CameraCaptureManager::open()
{
    info(QStringLiteral("opening..."));
    QString message;
    std::optional<appkit::CameraDevice> device;
    if (m_system && !m_preferredDeviceID.isEmpty()) {
        for (const appkit::CameraDevice& candidate : m_system->videoInputDevices()) {
            if (candidate.uniqueID == m_preferredDeviceID)
                device = candidate;
        }
    }
    if (!device && m_system)
        device = m_system->defaultVideoInputDevice();
    if (!device) {
        message = QStringLiteral("No Video Input Device found.");
    } else {
        QString why;
        m_captureSession = m_system->openSession(*device, &why);
        if (!m_captureSession) {
            error(QStringLiteral("error opening device"));
            message = QStringLiteral("Unable to open the video device.");
        } else {
            m_captureSession->setFrameHandler([this](const QImage& frame) { deliverFrame(frame); });
            if (!m_captureSession->start(&why)) {
                // The media library's own words go to the log; the preview shows ours.
                error(QStringLiteral("opening error: %@"), why);
                message = QStringLiteral("Device couldn't be opened.");
            }
        }
    }
    setErrorMessage(message);
    // Opened also after a failed opening: the message tells why.
    m_state = Opened;
    info(QStringLiteral("opened"));
}

void CameraCaptureManager::close()
{
    info(QStringLiteral("closing..."));
    if (m_captureSession) {
        m_captureSession->setFrameHandler({});
        m_captureSession->stop();
        m_captureSession.reset();
    }
    m_state = Closed;
    info(QStringLiteral("closed"));
}

void CameraCaptureManager::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void CameraCaptureManager::deliverFrame(const QImage& image)
{
    const QMutexLocker locker(&m_mutex);
    for (const Registration& registration : std::as_const(m_observers)) {
        CameraCaptureManagerObserver* observer = registration.observer;
        QMetaObject::invokeMethod(registration.context.get(), [this, observer, image] { newImage(observer, image); }, Qt::QueuedConnection);
    }
}

void CameraCaptureManager::newImage(CameraCaptureManagerObserver* observer, const QImage& image)
{
    {
        const QMutexLocker locker(&m_mutex);
        const bool registered = std::any_of(m_observers.cbegin(), m_observers.cend(),
                                            [observer](const Registration& registration) { return registration.observer == observer; });
        if (!registered)
            return;
    }
    try {
        observer->capturedImage(image);
    } catch (const std::exception& exception) {
        error(QStringLiteral("error calling observer: %@"), QString::fromLocal8Bit(exception.what()));
    }
}

void CameraCaptureManager::dispose()
{
    if (m_system)
        m_system->disconnect(this);
    const QMutexLocker locker(&sharedInstanceMutex);
    if (sharedManager == this)
        sharedManager = nullptr;
}
