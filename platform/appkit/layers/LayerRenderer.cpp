#include "LayerRenderer.h"

#include "Layer.h"
#include "LayerDrawing.h"
#include "LayerImageEffects.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace appkit {
namespace {

// Points of the layer per unit of the target, for pictures and blur radii.
double scaleOf(const QTransform& transform)
{
    return std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

bool isVectorTarget(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
    case QPaintEngine::Picture:
        return true;
    default:
        return false;
    }
}

QRectF visibleAreaOf(const QPainter& painter, bool vector)
{
    constexpr double unlimited = 1e7;
    if (painter.hasClipping())
        return painter.worldTransform().mapRect(painter.clipBoundingRect());
    const QPaintDevice* device = painter.device();
    if (vector || !device)
        return QRectF(-unlimited, -unlimited, 2 * unlimited, 2 * unlimited);
    const double ratio = device->devicePixelRatioF();
    if (device->devType() == QInternal::Image)
        return QRectF(0, 0, device->width() / ratio, device->height() / ratio);
    return QRectF(0, 0, device->width(), device->height());
}

QRectF gravityRect(const QRectF& bounds, const QSizeF& imageSize, Layer::ContentsGravity gravity)
{
    if (imageSize.isEmpty())
        return bounds;
    QSizeF size = imageSize;
    switch (gravity) {
    case Layer::ContentsGravity::Resize:
        return bounds;
    case Layer::ContentsGravity::ResizeAspect:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case Layer::ContentsGravity::ResizeAspectFill:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case Layer::ContentsGravity::Center:
        break;
    }
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

double blurDeviation(const LayerState& state)
{
    double sum = 0;
    for (const LayerFilter& filter : state.filters)
        sum += filter.inputRadius * filter.inputRadius;
    return std::sqrt(sum);
}

bool castsShadow(const LayerState& state)
{
    return state.shadowOpacity > 0 && state.shadowColor.isValid() && state.shadowColor.alpha() > 0;
}

QImage transparentImage(const QSize& size, double pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

} // namespace

LayerRenderer::LayerRenderer(double time)
    : m_time(time)
{
}

void LayerRenderer::render(Layer& root, QPainter& painter, double viewHeight)
{
    root.layoutIfNeeded();
    painter.save();
    prepare(painter);
    const bool vector = isVectorTarget(painter);
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double contentScale = std::round(std::clamp(scaleOf(painter.worldTransform()) * pixelRatio, 0.25, 4.0) * 64) / 64;
    const Target target{&painter, visibleAreaOf(painter, vector), vector, pixelRatio, contentScale};
    const QTransform viewSpace = QTransform(1, 0, 0, -1, 0, viewHeight) * painter.worldTransform();
    drawLayer(root, QMatrix4x4(), viewSpace, 1.0, target);
    painter.restore();
}

QImage LayerRenderer::renderToImage(Layer& root, const QSize& size, double scale, double time)
{
    QImage image = transparentImage(size, scale);
    QPainter painter(&image);
    LayerRenderer(time).render(root, painter, size.height());
    return image;
}

void LayerRenderer::drawLayer(Layer& layer, const QMatrix4x4& sublayerPlacement, const QTransform& parentDevice, double parentOpacity,
    const Target& target)
{
    std::optional<LayerState> animated;
    if (layer.hasAnimations())
        animated = layer.presentationState(m_time);
    const LayerState& state = animated ? *animated : layer.modelState();
    layer.markPresented();
    if (state.hidden)
        return;
    const double opacity = parentOpacity * state.opacity;
    if (opacity <= 0)
        return;
    const QTransform device = (sublayerPlacement * layergeometry::placement(state)).toTransform() * parentDevice;
    if (layer.mask() || castsShadow(state) || blurDeviation(state) > 0)
        drawGroup(layer, state, parentDevice, device, opacity, target);
    else
        drawBody(layer, state, device, opacity, target);
}

void LayerRenderer::drawBody(Layer& layer, const LayerState& state, const QTransform& device, double opacity, const Target& target)
{
    QPainter& painter = *target.painter;
    const QRectF bounds = state.bounds;
    const QRectF area = device.mapRect(bounds);
    const bool visible = !bounds.isEmpty() && area.intersects(target.visibleArea);
    if (state.masksToBounds && !visible)
        return;
    QPainterPath shape;
    if (state.cornerRadius > 0)
        shape.addRoundedRect(bounds, state.cornerRadius, state.cornerRadius);
    if (visible) {
        painter.setTransform(device);
        painter.setOpacity(opacity);
        if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0) {
            if (shape.isEmpty())
                painter.fillRect(bounds, state.backgroundColor);
            else
                painter.fillPath(shape, state.backgroundColor);
        }
        drawContent(layer, state, target);
    }
    if (!layer.sublayers().isEmpty()) {
        const QMatrix4x4 placement = layergeometry::sublayerPlacement(state, layer.isGeometryFlipped());
        Target inner = target;
        if (state.masksToBounds) {
            painter.save();
            painter.setTransform(device);
            if (shape.isEmpty())
                painter.setClipRect(bounds, Qt::IntersectClip);
            else
                painter.setClipPath(shape, Qt::IntersectClip);
            inner.visibleArea = target.visibleArea.intersected(area);
        }
        for (Layer* sublayer : sublayersInDrawingOrder(layer))
            drawLayer(*sublayer, placement, device, opacity, inner);
        if (state.masksToBounds)
            painter.restore();
    }
    if (visible && state.borderWidth > 0) {
        painter.setTransform(device);
        painter.setOpacity(opacity);
        QPen pen(state.borderColor, state.borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double inset = state.borderWidth / 2;
        const QRectF edge = bounds.adjusted(inset, inset, -inset, -inset);
        if (state.cornerRadius > 0) {
            const double radius = std::max(0.0, state.cornerRadius - inset);
            painter.drawRoundedRect(edge, radius, radius);
        } else {
            painter.drawRect(edge);
        }
    }
}

void LayerRenderer::drawContent(Layer& layer, const LayerState& state, const Target& target)
{
    QPainter& painter = *target.painter;
    const QRectF bounds = state.bounds;
    const bool clipsCorners = state.masksToBounds && state.cornerRadius > 0;
    if (clipsCorners) {
        QPainterPath shape;
        shape.addRoundedRect(bounds, state.cornerRadius, state.cornerRadius);
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
    }
    if (layer.drawsContent()) {
        if (target.vector) {
            painter.save();
            painter.setClipRect(bounds, Qt::IntersectClip);
            layer.drawInContext(painter);
            painter.restore();
        } else {
            // The picture spans whole pixels from the bounds' origin: drawn at its own size it
            // is copied as it stands where the layer sits on pixels, not resampled to the bounds.
            const QImage& picture = cachedContent(layer, state, target.contentScale);
            if (!picture.isNull())
                drawImageUpright(painter, QRectF(bounds.topLeft(), picture.deviceIndependentSize()), picture);
        }
    } else if (!layer.contents().isNull()) {
        const QImage& contents = layer.contents();
        const QRectF place = gravityRect(bounds, contents.deviceIndependentSize(), layer.contentsGravity());
        painter.save();
        painter.setClipRect(bounds, Qt::IntersectClip);
        drawImageUpright(painter, place, contents);
        painter.restore();
    }
    if (clipsCorners)
        painter.restore();
}

const QImage& LayerRenderer::cachedContent(Layer& layer, const LayerState& state, double scale)
{
    Layer::ContentCache& cache = layer.contentCache();
    const QRectF bounds = state.bounds;
    const QSize pixels(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
    if (pixels.isEmpty()) {
        cache = {};
        return cache.image;
    }
    if (layer.needsDisplay() || cache.scale != scale || cache.image.size() != pixels) {
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        prepare(painter);
        painter.translate(0, pixels.height() / scale);
        painter.scale(1, -1);
        painter.translate(-bounds.x(), -bounds.y());
        layer.drawInContext(painter);
        painter.end();
        cache = {picture, scale};
        layer.contentDrawn();
    }
    return cache.image;
}

void LayerRenderer::drawGroup(Layer& layer, const LayerState& state, const QTransform& parentDevice, const QTransform& device, double opacity,
    const Target& target)
{
    const double blurSigma = blurDeviation(state) * scaleOf(device);
    const bool shadow = castsShadow(state);
    // A shadow radius is a blur radius, about twice the deviation.
    const double shadowSigma = shadow ? state.shadowRadius / 2 * scaleOf(parentDevice) : 0;
    const QPointF shadowOffset = shadow ? parentDevice.map(QPointF(state.shadowOffset.width(), state.shadowOffset.height())) - parentDevice.map(QPointF())
                                        : QPointF();
    // Content beyond the visible area still blurs or casts its shadow into it.
    const double blurReach = 3 * blurSigma;
    const double shadowReach = shadow ? 3 * shadowSigma + std::max(std::abs(shadowOffset.x()), std::abs(shadowOffset.y())) : 0;
    const QRectF reach = target.visibleArea.adjusted(-blurReach - shadowReach, -blurReach - shadowReach, blurReach + shadowReach, blurReach + shadowReach);
    const QRectF content = subtreeArea(layer, state, device).adjusted(-blurReach, -blurReach, blurReach, blurReach);
    const QRect area = content.intersected(reach).toAlignedRect();
    if (area.isEmpty())
        return;

    const double ratio = target.pixelRatio;
    const QTransform shift = QTransform::fromTranslate(-area.x(), -area.y());
    const QRectF groupArea(QPointF(0, 0), area.size());
    QImage group = transparentImage(area.size(), ratio);
    {
        QPainter painter(&group);
        prepare(painter);
        drawBody(layer, state, device * shift, 1.0, Target{&painter, groupArea, false, ratio, target.contentScale});
    }
    layereffects::blur(group, blurSigma * ratio);
    if (Layer* mask = layer.mask()) {
        QImage cutout = transparentImage(area.size(), ratio);
        {
            QPainter painter(&cutout);
            prepare(painter);
            drawLayer(*mask, QMatrix4x4(), device * shift, 1.0, Target{&painter, groupArea, false, ratio, target.contentScale});
        }
        QPainter painter(&group);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, cutout);
    }

    QPainter& painter = *target.painter;
    painter.save();
    painter.setTransform(QTransform());
    painter.setOpacity(opacity);
    if (shadow) {
        QColor colour = state.shadowColor;
        colour.setAlphaF(float(colour.alphaF() * std::clamp(state.shadowOpacity, 0.0, 1.0)));
        const QImage cast = layereffects::shadowOf(group, colour, shadowSigma * ratio);
        drawImageInto(painter, QRectF(QPointF(area.topLeft()) + shadowOffset, cast.deviceIndependentSize()), cast);
    }
    drawImageInto(painter, QRectF(area.topLeft(), group.deviceIndependentSize()), group);
    painter.restore();
}

QRectF LayerRenderer::subtreeArea(Layer& layer, const LayerState& state, const QTransform& device)
{
    QRectF area = device.mapRect(state.bounds);
    if (state.masksToBounds)
        return area;
    const QMatrix4x4 placement = layergeometry::sublayerPlacement(state, layer.isGeometryFlipped());
    for (Layer* sublayer : layer.sublayers()) {
        const LayerState sublayerState = sublayer->hasAnimations() ? sublayer->presentationState(m_time) : sublayer->modelState();
        if (sublayerState.hidden)
            continue;
        const QTransform sublayerDevice = (placement * layergeometry::placement(sublayerState)).toTransform() * device;
        area |= subtreeArea(*sublayer, sublayerState, sublayerDevice);
    }
    return area;
}

QList<Layer*> LayerRenderer::sublayersInDrawingOrder(const Layer& layer) const
{
    return layergeometry::inDrawingOrder(layer.sublayers(), [this](const Layer* sublayer) {
        return sublayer->hasAnimations() ? sublayer->presentationValueAt(layerkeys::zPosition, m_time).toDouble() : sublayer->zPosition();
    });
}

} // namespace appkit
