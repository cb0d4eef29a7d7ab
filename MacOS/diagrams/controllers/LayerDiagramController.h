#pragma once

#include "DiagramController.h"

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include <QPointer>

// A diagram drawn as a tree of layers, built once, on the first request, by the concrete
// controller's createLayer. The controller owns its layer until it is disposed.
class LayerDiagramController : public DiagramController {
    Q_OBJECT
public:
    explicit LayerDiagramController(QObject* parent = nullptr);
    ~LayerDiagramController() override;

    // The diagram's root layer in the controller's printing mode; none, after logging, when it
    // cannot be built. A failed build is not tried again.
    DiagramLayer* layer();

    bool isPrintable() const override;
    void dispose() override;

protected:
    // Fetches and aggregates the data and answers the finished root layer, or a notice layer
    // when there is nothing to show.
    virtual DiagramLayer* createLayer();

private:
    QPointer<DiagramLayer> m_layer;
};
