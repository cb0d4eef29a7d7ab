#pragma once

#include "platform/appkit/layers/Layer.h"

// The play button of the welcome page: the whole frame answers hits, so that moving from the
// picture onto its caption is no exit and re-entry.
class WelcomeWindowLayerPlayButton : public appkit::Layer {
    Q_OBJECT
public:
    explicit WelcomeWindowLayerPlayButton(QObject* parent = nullptr);

    // The button itself when its frame holds the point, else none.
    appkit::Layer* hitTest(const QPointF& pointInSuperlayer) override;
};
