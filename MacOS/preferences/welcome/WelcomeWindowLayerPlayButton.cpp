#include "WelcomeWindowLayerPlayButton.h"

WelcomeWindowLayerPlayButton::WelcomeWindowLayerPlayButton(QObject* parent)
    : appkit::Layer(parent)
{
}

appkit::Layer* WelcomeWindowLayerPlayButton::hitTest(const QPointF& pointInSuperlayer)
{
    if (isHidden())
        return nullptr;
    return frame().contains(pointInSuperlayer) ? this : nullptr;
}
