#include "DiagramLayer.h"

DiagramLayer::DiagramLayer(QObject* parent) : appkit::Layer(parent)
{
}

void DiagramLayer::setPrinting(bool printing)
{
    if (printing == m_printing)
        return;
    m_printing = printing;
    printingChanged();
}

void DiagramLayer::dispose()
{
}
