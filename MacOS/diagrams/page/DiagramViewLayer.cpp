#include "DiagramViewLayer.h"

#include "platform/appkit/Gradient.h"
#include "platform/appkit/layers/LayerDrawing.h"
#include "platform/appkit/layers/LayerTransaction.h"

#include <QImage>
#include <QPainter>

namespace {

struct EdgeShadows {
    QImage left{QStringLiteral(":/images/BackgroundShadowLeft.png")};
    QImage topLeft{QStringLiteral(":/images/BackgroundShadowTopLeft.png")};
    QImage top{QStringLiteral(":/images/BackgroundShadowTop.png")};
};

const EdgeShadows& edgeShadows()
{
    static const EdgeShadows images;
    return images;
}

} // namespace

DiagramViewLayer::DiagramViewLayer(QObject* parent)
    : appkit::Layer(parent)
{
    setLayoutManager(std::make_unique<appkit::ConstraintLayoutManager>());
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

bool DiagramViewLayer::keyDown(QKeyEvent* event)
{
    for (appkit::Layer* layer : sublayers()) {
        if (layer->keyDown(event))
            return true;
    }
    return false;
}

bool DiagramViewLayer::keyUp(QKeyEvent* event)
{
    for (appkit::Layer* layer : sublayers()) {
        if (layer->keyUp(event))
            return true;
    }
    return false;
}

QGradientStops DiagramViewLayer::backgroundStops(double height)
{
    const double darkest = height > 0 ? 1.0 - darkestBelowTop / height : 0.0;
    return {{0.0, QColor::fromRgbF(0.3f, 0.3f, 0.4f)}, {darkest, QColor(Qt::black)}, {1.0, QColor::fromRgbF(0.2f, 0.2f, 0.25f)}};
}

void DiagramViewLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    painter.save();
    appkit::Gradient(backgroundStops(b.height())).drawInRect(painter, b, 90);
    const EdgeShadows& shadows = edgeShadows();
    const QSizeF corner = shadows.topLeft.size();
    appkit::drawImageUpright(painter, QRectF(b.x(), b.y(), shadows.left.width(), b.height() - corner.height()), shadows.left);
    appkit::drawImageUpright(painter, QRectF(QPointF(b.x(), b.y() + b.height() - corner.height()), corner), shadows.topLeft);
    appkit::drawImageUpright(painter, QRectF(b.x() + corner.width(), b.y() + b.height() - shadows.top.height(), b.width() - corner.width(), shadows.top.height()),
                             shadows.top);
    painter.restore();
}

void DiagramViewLayer::layoutSublayers()
{
    const appkit::LayerTransaction::Scope immediate(appkit::LayerTransaction::withDuration(0));
    appkit::Layer::layoutSublayers();
}
