#include "DisposeCenter.h"

#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/ViewHierarchy.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/Disposable.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QWidget>

bool DisposeCenter::s_removedViewFromSuperview = false;
bool DisposeCenter::s_removedLayerFromSuperlayer = false;

namespace {

// Sets a process-wide flag for the outermost call only and clears it when that call ends.
class OutermostFlag {
public:
    explicit OutermostFlag(bool& flag)
        : m_flag(flag)
        , m_owner(!flag)
    {
        m_flag = true;
    }
    ~OutermostFlag()
    {
        if (m_owner)
            m_flag = false;
    }
    OutermostFlag(const OutermostFlag&) = delete;
    OutermostFlag& operator=(const OutermostFlag&) = delete;

    bool isOutermost() const { return m_owner; }

private:
    bool& m_flag;
    bool m_owner;
};

} // namespace

DisposeCenter::DisposeCenter()
{
    s_removedViewFromSuperview = false;
    s_removedLayerFromSuperlayer = false;
}

DisposeCenter& DisposeCenter::sharedCenter()
{
    static DisposeCenter center;
    return center;
}

bool DisposeCenter::isDisposed(const QObject* object) const
{
    const auto found = m_disposedObjects.constFind(object);
    return found != m_disposedObjects.cend() && !found->isNull();
}

void DisposeCenter::dispose(QObject* object)
{
    if (!object || isDisposed(object))
        return;
    // Recorded first, so that a disposal that comes back to this object stops at once.
    m_disposedObjects.insert(object, QPointer<QObject>(object));
    connect(object, &QObject::destroyed, this, [this, object] { m_disposedObjects.remove(object); });

    runOwnDispose(object);
    foundation::NotificationCenter::defaultCenter().removeObserver(object);
    tearDown(object);
}

void DisposeCenter::disposeLater(QObject* object)
{
    if (!object)
        return;
    dispose(object);
    // Deleted after the windows have drawn what took its place (repaints are posted at low
    // priority): a day page that goes costs as much as the new one, and the user waits for
    // the new one only.
    QCoreApplication::postEvent(object, new QDeferredDeleteEvent(), deletionPriority);
}

void DisposeCenter::runOwnDispose(QObject* object)
{
    try {
        if (auto* disposable = dynamic_cast<foundation::Disposable*>(object))
            disposable->dispose();
        else if (object->metaObject()->indexOfMethod("dispose()") >= 0)
            QMetaObject::invokeMethod(object, "dispose", Qt::DirectConnection);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception while disposing '%@' (%d): %@"), QString::fromLatin1(object->metaObject()->className()),
            qint32(quintptr(object)), exception.description());
    }
}

void DisposeCenter::tearDown(QObject* object)
{
    auto* window = qobject_cast<appkit::Window*>(object);
    if (auto* view = qobject_cast<QWidget*>(object); view && !window) {
        tearDownView(view);
    } else if (auto* viewController = qobject_cast<appkit::ViewController*>(object)) {
        dispose(viewController->view());
    } else if (auto* windowController = qobject_cast<appkit::WindowController*>(object)) {
        windowController->close();
        if (windowController->isWindowLoaded())
            dispose(windowController->window());
    } else if (window) {
        dispose(window->contentView());
    } else if (auto* layer = qobject_cast<appkit::Layer*>(object)) {
        tearDownLayer(layer);
    }
}

void DisposeCenter::tearDownView(QWidget* view)
{
    const OutermostFlag detaching(s_removedViewFromSuperview);
    if (detaching.isOutermost())
        appkit::removeFromSuperview(view);
    const QList<QWidget*> subviews = appkit::subviews(view);
    for (QWidget* subview : subviews)
        dispose(subview);
}

void DisposeCenter::tearDownLayer(appkit::Layer* layer)
{
    const OutermostFlag detaching(s_removedLayerFromSuperlayer);
    if (detaching.isOutermost() && layer->superlayer()) {
        layer->removeFromSuperlayer();
        layer->deleteLater();
    }
    const QList<appkit::Layer*> sublayers = layer->sublayers();
    for (appkit::Layer* sublayer : sublayers)
        dispose(sublayer);
}
