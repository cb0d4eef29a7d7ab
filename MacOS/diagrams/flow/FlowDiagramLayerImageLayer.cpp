#include "FlowDiagramLayerImageLayer.h"
#include "FlowDiagramLayer.h"

#include "platform/appkit/layers/LayerDrawing.h"

#include <QPainter>

#include <cmath>

FlowDiagramLayerImageLayer::FlowDiagramLayerImageLayer(FlowDiagramLayer* flowDiagramLayer, QObject* parent)
    : appkit::Layer(parent)
    , m_flowDiagramLayer(flowDiagramLayer)
{
}

FlowDiagramLayerImageLayer::~FlowDiagramLayerImageLayer()
{
    cancelLoad();
}

std::optional<QRectF> FlowDiagramLayerImageLayer::usedRectForImage() const
{
    if (!m_usedRectForImageValid)
        return std::nullopt;
    return m_usedRectForImage;
}

int FlowDiagramLayerImageLayer::indexInFlow() const
{
    return m_flowDiagramLayer ? int(m_flowDiagramLayer->imageLayers().indexOf(const_cast<FlowDiagramLayerImageLayer*>(this))) : -1;
}

void FlowDiagramLayerImageLayer::queryImageFromDataSource()
{
    const int index = indexInFlow();
    FlowDiagramLayerDataSource* source = m_flowDiagramLayer ? m_flowDiagramLayer->dataSource() : nullptr;
    if (index < 0 || !source)
        return;
    m_pathToImage = source->flowDiagramLayerGetImagePathAtIndex(index);
    m_unreadable = false;
    setNeedsDisplay();
    if (!m_pathToImage.isEmpty())
        loadImage(m_flowDiagramLayer->printing());
}

void FlowDiagramLayerImageLayer::loadImage(bool now)
{
    if (m_pathToImage.isEmpty() || !m_flowDiagramLayer)
        return;
    cancelLoad();
    const QSizeF size = bounds().size();
    const double scale = m_flowDiagramLayer->imageScale();
    if (now) {
        pictureArrived(FlowImageLoader::compose(m_pathToImage, size, scale));
        return;
    }
    m_loading = true;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    FlowImageLoader::load(m_pathToImage, size, scale, m_cancel, this, [this](const FlowImagePicture& picture) { pictureArrived(picture); });
}

void FlowDiagramLayerImageLayer::pictureArrived(const FlowImagePicture& picture)
{
    m_loading = false;
    m_cancel.reset();
    if (picture.picture.isNull()) {
        // The placeholder stays, without a mirror image.
        m_unreadable = true;
        setNeedsDisplay();
        return;
    }
    m_showsPicture = true;
    m_usedRectForImage = picture.usedRect;
    m_usedRectForImageValid = true;
    setContents(picture.picture);
}

void FlowDiagramLayerImageLayer::cancelLoad()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    m_loading = false;
}

void FlowDiagramLayerImageLayer::releaseImage()
{
    cancelLoad();
    if (!m_showsPicture)
        return;
    m_showsPicture = false;
    setContents(QImage());
    setNeedsDisplay();
}

void FlowDiagramLayerImageLayer::clear()
{
    releaseImage();
    m_pathToImage.clear();
    m_unreadable = false;
    setContents(QImage());
}

bool FlowDiagramLayerImageLayer::mouseDown()
{
    const int index = indexInFlow();
    if (index >= 0)
        m_flowDiagramLayer->setFrontImageIndex(index);
    return true;
}

bool FlowDiagramLayerImageLayer::containsPoint(const QPointF& point) const
{
    if (!m_usedRectForImageValid)
        return Layer::containsPoint(point);
    const QRectF b = bounds();
    const QRectF used(b.x() + m_usedRectForImage.x() * b.width(), b.y() + m_usedRectForImage.y() * b.height(), m_usedRectForImage.width() * b.width(),
                      m_usedRectForImage.height() * b.height());
    return used.contains(point);
}

void FlowDiagramLayerImageLayer::drawInContext(QPainter& painter)
{
    if (!m_flowDiagramLayer)
        return;
    const QImage placeholder = m_flowDiagramLayer->placeholderImage();
    if (placeholder.isNull())
        return;
    const QRectF b = bounds();
    const QRectF rect = FlowImageLoader::imageRectInLayer(b.size(), QSizeF(placeholder.size())).translated(b.topLeft());
    appkit::drawImageUpright(painter, rect, placeholder);
    m_usedRectForImage = QRectF(rect.x() / b.width(), rect.y() / b.height(), rect.width() / b.width(), rect.height() / b.height());
    m_usedRectForImageValid = true;
}

QSizeF FlowDiagramLayerImageLayer::proportionallyScaleSize(const QSizeF& size, const QSizeF& target)
{
    if (size.isEmpty() || target.isEmpty())
        return QSizeF(0, 0);
    const auto ratio = float(size.width() / size.height());
    const auto targetRatio = float(target.width() / target.height());
    if (ratio > targetRatio)
        return QSizeF(target.width(), target.width() / ratio);
    return QSizeF(ratio * target.height(), target.height());
}

QRectF FlowDiagramLayerImageLayer::centerRect(const QRectF& rect, const QRectF& outer)
{
    QRectF centred = rect;
    const auto freeWidth = float(outer.width() - rect.width());
    const auto freeHeight = float(outer.height() - rect.height());
    if (freeWidth > 0)
        centred.moveLeft(centred.x() + freeWidth / 2);
    if (freeHeight > 0)
        centred.moveTop(centred.y() + freeHeight / 2);
    return centred.translated(outer.topLeft());
}

QRectF FlowDiagramLayerImageLayer::scaledRectInBounds(const QRectF& bounds, const QSizeF& size)
{
    return centerRect(QRectF(QPointF(0, 0), proportionallyScaleSize(size, bounds.size())), bounds);
}
