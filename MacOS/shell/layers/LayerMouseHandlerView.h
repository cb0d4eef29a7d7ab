#pragma once

#include "platform/appkit/layers/LayerHostView.h"
#include "platform/foundation/Disposable.h"

#include <QPointer>

class LayerMouseHandler;

// A view hosting a layer tree whose layers receive the view's pointer and key events through
// a LayerMouseHandler of its own.
class LayerMouseHandlerView : public appkit::LayerHostView, public foundation::Disposable {
    Q_OBJECT
public:
    explicit LayerMouseHandlerView(QWidget* parent = nullptr);
    ~LayerMouseHandlerView() override;

    // Made on first use; none once the view is disposed.
    LayerMouseHandler* handler();

    // Hands the handler to the dispose center; events go nowhere after.
    void dispose() override;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPointer<LayerMouseHandler> m_handler;
    bool m_disposed = false;
};
