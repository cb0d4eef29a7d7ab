#include "EmptyDiagramController.h"

EmptyDiagramController::EmptyDiagramController(bool printable, QObject* parent)
    : LayerDiagramController(parent)
    , m_printable(printable)
{
}

DiagramLayer* EmptyDiagramController::createLayer()
{
    return new DiagramLayer;
}
