#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QGradientStops>

// The root layer of a diagram page: a dark background that brightens a little toward its
// bottom and its top edge, shadows along its left and top edges, and the page's layers framed
// by their constraints. Keys it is given go on to the first of its layers that takes them.
class DiagramViewLayer : public appkit::Layer {
    Q_OBJECT
public:
    // How far below the top edge the background is darkest.
    static constexpr double darkestBelowTop = 150;

    explicit DiagramViewLayer(QObject* parent = nullptr);

    bool keyDown(QKeyEvent* event) override;
    bool keyUp(QKeyEvent* event) override;
    void drawInContext(QPainter& painter) override;
    // Sublayers jump to their new frames.
    void layoutSublayers() override;

    // The background's colours from the bottom edge (0) to the top edge (1) of a page that tall.
    static QGradientStops backgroundStops(double height);
};
