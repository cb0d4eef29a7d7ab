#pragma once

#include "platform/appkit/layers/Layer.h"

// Holds the names of a cloud, with its origin at the cloud's centre. Its empty area is not hit,
// so a click there goes to the cloud itself.
class CloudDiagramContainerLayer : public appkit::Layer {
    Q_OBJECT
public:
    using appkit::Layer::Layer;

    appkit::Layer* hitTest(const QPointF& pointInSuperlayer) override;
};
