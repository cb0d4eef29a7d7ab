#pragma once

#include "ViewDescriptor.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Disposable.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

// Hosts one view: a bare view, or the view of a view controller built from a descriptor. It
// keeps its own size and the hosted view's size in step along each axis by a size mode: 0, the
// hosted view takes the container's size; 1, the container takes the hosted view's size. The
// hosted view sits at the container's origin. The container owns the controller it shows and a
// bare view it hosts; every replacement disposes the controller shown before.
class ContainerView : public QWidget, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    // How often a size update runs again while the hosted view keeps adjusting the frame it got.
    static constexpr int maximumSizePasses = 8;

    explicit ContainerView(QWidget* parent = nullptr, const QRect& frame = QRect());
    ~ContainerView() override;

    ViewDescriptor::Pointer descriptor() const { return m_descriptor; }
    // Builds the descriptor's view controller and shows its view; with none, shows nothing. A
    // controller of the descriptor's class already shown stays when it can show the descriptor.
    void setDescriptor(const ViewDescriptor::Pointer& descriptor);

    QWidget* contentView() const { return m_currentView; }
    void setContentView(QWidget* view);

    appkit::ViewController* currentViewController() const { return m_currentViewController; }
    void setCurrentViewController(appkit::ViewController* controller);

    int widthSizeMode() const { return m_widthSizeMode; }
    // Takes effect at the next size update.
    void setWidthSizeMode(int mode) { m_widthSizeMode = mode; }
    int heightSizeMode() const { return m_heightSizeMode; }
    void setHeightSizeMode(int mode) { m_heightSizeMode = mode; }

    void updateSizes();

    void dispose() override;

private:
    appkit::ViewController* makeViewController(const ViewDescriptor::Pointer& descriptor);
    bool showInCurrentViewController(const ViewDescriptor::Pointer& descriptor);
    void frameChanged();
    bool reconcileSizes();

    ViewDescriptor::Pointer m_descriptor;
    QPointer<appkit::ViewController> m_currentViewController;
    QPointer<QWidget> m_currentView;
    int m_widthSizeMode = 0;
    int m_heightSizeMode = 0;
    bool m_ignoreFrameNotifications = false;
    QMetaObject::Connection m_contentObservation;
};
