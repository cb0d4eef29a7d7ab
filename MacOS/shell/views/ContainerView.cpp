#include "ContainerView.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/ViewHierarchy.h"

#include <memory>

ContainerView::ContainerView(QWidget* parent, const QRect& frame)
    : QWidget(parent)
{
    setGeometry(frame);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, &ContainerView::frameChanged);
}

ContainerView::~ContainerView()
{
    disconnect(m_contentObservation);
    delete m_currentViewController.data();
}

void ContainerView::setDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    if (descriptor && showInCurrentViewController(descriptor)) {
        m_descriptor = descriptor;
        return;
    }
    setContentView(nullptr);
    m_descriptor = descriptor;
    if (!descriptor)
        return;
    appkit::ViewController* controller = makeViewController(descriptor);
    if (!controller)
        return;
    QWidget* view = controller->view();
    if (!view) {
        error(QStringLiteral("unable to access the view instance of view controller '%@'"), controller);
        DisposeCenter::sharedCenter().disposeLater(controller);
        return;
    }
    setCurrentViewController(controller);
}

bool ContainerView::showInCurrentViewController(const ViewDescriptor::Pointer& descriptor)
{
    appkit::ViewController* current = m_currentViewController;
    auto* shown = dynamic_cast<DescriptorInitializable*>(current);
    return shown && current->view() == m_currentView && current->metaObject() == descriptor->viewControllerClass() && shown->showDescriptor(descriptor);
}

appkit::ViewController* ContainerView::makeViewController(const ViewDescriptor::Pointer& descriptor)
{
    const QMetaObject* controllerClass = descriptor->viewControllerClass();
    if (!controllerClass) {
        error(QStringLiteral("unable to get view controller class for descriptor '%@'"), descriptor.get());
        return nullptr;
    }
    const QString className = QString::fromLatin1(controllerClass->className());
    // Owned here until it is initialized, also when its initialization raises.
    std::unique_ptr<QObject> instance(controllerClass->newInstance());
    if (!instance) {
        error(QStringLiteral("unable to allocate view controller class '%@'"), className);
        return nullptr;
    }
    auto* controller = qobject_cast<appkit::ViewController*>(instance.get());
    auto* initializable = dynamic_cast<DescriptorInitializable*>(instance.get());
    if (!controller || !initializable) {
        error(QStringLiteral("view controller doesn't responds to selector '%@'"), QStringLiteral("initWithDescriptor:"));
        return nullptr;
    }
    if (!initializable->initWithDescriptor(descriptor)) {
        error(QStringLiteral("unable to initialize view controller class '%@'"), className);
        return nullptr;
    }
    instance.release();
    return controller;
}

void ContainerView::setContentView(QWidget* view)
{
    if (view == m_currentView)
        return;
    if (QWidget* old = m_currentView) {
        disconnect(m_contentObservation);
        appkit::setFrameOrigin(old, QPoint(-5000, 0));
        m_currentView = nullptr;
        appkit::removeFromSuperview(old);
    }
    // The controller may be the caller: it goes when control returns to the event loop.
    DisposeCenter::sharedCenter().disposeLater(&m_currentViewController);
    if (!view) {
        updateSizes();
        return;
    }
    m_currentView = view;
    view->setParent(this);
    view->show();
    updateSizes();
    m_contentObservation = connect(appkit::FrameWatcher::of(view), &appkit::FrameWatcher::frameChanged, this, &ContainerView::frameChanged);
}

void ContainerView::setCurrentViewController(appkit::ViewController* controller)
{
    if (controller && controller == m_currentViewController)
        return;
    setContentView(controller ? controller->view() : nullptr);
    m_currentViewController = controller;
    if (controller)
        controller->setParent(this);
}

void ContainerView::updateSizes()
{
    for (int pass = 1; pass <= maximumSizePasses; ++pass) {
        if (reconcileSizes())
            return;
    }
    error(QStringLiteral("content view '%@' kept changing its frame; sizes left after %d passes"), m_currentView.data(), maximumSizePasses);
}

// The container or the hosted view moved by someone else's hand.
void ContainerView::frameChanged()
{
    if (!m_ignoreFrameNotifications)
        updateSizes();
}

// One pass; true when the content view kept the frame it was given.
bool ContainerView::reconcileSizes()
{
    const QSize container = size();
    const QSize content = m_currentView ? m_currentView->size() : QSize(0, 0);
    const int width = m_widthSizeMode == 0 ? container.width() : content.width();
    const int height = m_heightSizeMode == 0 ? container.height() : content.height();
    const QRect contentFrame(0, 0, width, height);

    m_ignoreFrameNotifications = true;
    if (m_currentView)
        appkit::setFrame(m_currentView, contentFrame);
    appkit::setFrameSize(this, QSize(width, height));
    m_ignoreFrameNotifications = false;

    return !m_currentView || m_currentView->geometry() == contentFrame;
}

void ContainerView::dispose()
{
    DisposeCenter& center = DisposeCenter::sharedCenter();
    center.dispose(m_currentViewController);
    center.dispose(m_currentView);
}
