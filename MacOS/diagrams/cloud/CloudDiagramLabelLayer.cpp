#include "CloudDiagramLabelLayer.h"

#include "platform/appkit/layers/LayerTransaction.h"

CloudDiagramLabelLayer::CloudDiagramLabelLayer(QObject* parent) : appkit::TextLayer(parent)
{
    setShadowOffset(QSizeF(0, 0));
    setFontSize(12);
}

bool CloudDiagramLabelLayer::mouseEntered()
{
    if (Layer* container = superlayer()) {
        const appkit::LayerTransaction::Scope instantly(appkit::LayerTransaction::withDuration(0));
        container->addSublayer(this);
    }
    setValueForKeyPath(QStringLiteral("transform.scale.x"), hoverScale);
    setValueForKeyPath(QStringLiteral("transform.scale.y"), hoverScale);
    setShadowColor(Qt::black);
    setShadowRadius(2);
    setShadowOpacity(1);
    return true;
}

bool CloudDiagramLabelLayer::mouseExited()
{
    setValueForKeyPath(QStringLiteral("transform.scale.x"), 1.0);
    setValueForKeyPath(QStringLiteral("transform.scale.y"), 1.0);
    setShadowColor(QColor());
    setShadowRadius(0);
    setShadowOpacity(0);
    return true;
}

bool CloudDiagramLabelLayer::mouseDown()
{
    mouseExited();
    Q_EMIT openDetailsRequested(this);
    return true;
}
