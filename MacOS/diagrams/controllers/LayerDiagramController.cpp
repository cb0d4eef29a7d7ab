#include "LayerDiagramController.h"

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/Exception.h"

LayerDiagramController::LayerDiagramController(QObject* parent) : DiagramController(parent)
{
}

LayerDiagramController::~LayerDiagramController() = default;

DiagramLayer* LayerDiagramController::layer()
{
    if (!diagram()) {
        error(QStringLiteral("unable to create a diagram layer without a diagram object"));
        return nullptr;
    }
    if (!periodFrom().isValid()) {
        error(QStringLiteral("unable to create a diagram layer without a _peroidFrom"));
        return nullptr;
    }
    if (!periodTo().isValid()) {
        error(QStringLiteral("unable to create a diagram layer without a _periodTo"));
        return nullptr;
    }
    if (m_layer)
        return m_layer;
    if (isCreated())
        return nullptr;
    markCreated();
    try {
        DiagramLayer* created = createLayer();
        if (!created) {
            error(QStringLiteral("'createLayer' returns nil layer"));
            return nullptr;
        }
        created->setPrinting(printing());
        if (!created->superlayer())
            created->setParent(this);
        m_layer = created;
        return created;
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("unable to create a diagram layer: %@"), exception.description());
        return nullptr;
    }
}

DiagramLayer* LayerDiagramController::createLayer()
{
    error(QStringLiteral("'createLayer' not implemented"));
    return nullptr;
}

bool LayerDiagramController::isPrintable() const
{
    return true;
}

void LayerDiagramController::dispose()
{
    if (m_layer) {
        m_layer->removeFromSuperlayer();
        // Out of its tree it is the controller's again, and goes with it rather than at some
        // later turn of the event loop.
        m_layer->setParent(this);
        DisposeCenter::sharedCenter().dispose(m_layer);
    }
    DiagramController::dispose();
}
