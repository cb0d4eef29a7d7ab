#include "CloudDiagramContainerLayer.h"

appkit::Layer* CloudDiagramContainerLayer::hitTest(const QPointF& pointInSuperlayer)
{
    appkit::Layer* hit = appkit::Layer::hitTest(pointInSuperlayer);
    return hit == this ? nullptr : hit;
}
