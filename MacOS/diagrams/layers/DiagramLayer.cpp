#include "DiagramLayer.h"

DiagramLayer::DiagramLayer(QObject* parent) : appkit::Layer(parent)
{
}

void DiagramLayer::dispose()
{
}
