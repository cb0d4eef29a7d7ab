#include "FlowDiagramLayer.h"
#include "FlowDiagramLayerImageLayer.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/layers/LayerTransaction.h"
#include "platform/appkit/layers/LayerTransform.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>

#include <cmath>

using appkit::LayerTransaction;
namespace transform3d = appkit::transform3d;

namespace {

// How far a turned image stands turned away, and how much smaller it is.
constexpr double sideAngle = 1.2;
constexpr double sideScale = 0.8;
constexpr double sideShift = 40;
constexpr double frontZ = 100;
constexpr double turnSeconds = 0.4;
constexpr double slideSeconds = 1.0;

} // namespace

FlowDiagramLayerDataSource::~FlowDiagramLayerDataSource() = default;

FlowDiagramLayerDelegate::~FlowDiagramLayerDelegate() = default;

FlowDiagramLayer::FlowDiagramLayer(QObject* parent)
    : DiagramLayer(parent)
    , m_imagesContainerLayer(new appkit::Layer)
    , m_titleTextLayer(new appkit::TextLayer)
    , m_scrollbarLayer(new ScrollbarLayer)
{
    setMargin(QSizeF(0, 0));
    m_imagesContainerLayer->setAutoresizingMask(appkit::Autoresizing::FlexibleWidth | appkit::Autoresizing::FlexibleHeight);
    m_imagesContainerLayer->setMasksToBounds(true);
    addSublayer(m_imagesContainerLayer);
    m_scrollbarLayer->setScrollbarDelegate(this);
    addSublayer(m_scrollbarLayer);
    m_titleTextLayer->setFontSize(16);
    m_titleTextLayer->setForegroundColor(QColor::fromRgbF(1, 1, 1, 1));
    m_titleTextLayer->setAlignmentMode(appkit::TextLayer::Alignment::Center);
    m_titleTextLayer->setShadowColor(QColor::fromRgbF(0, 0, 0, 1));
    m_titleTextLayer->setShadowOffset(QSizeF(1, 1));
    m_titleTextLayer->setShadowOpacity(1);
    m_titleTextLayer->setShadowRadius(3);
    addSublayer(m_titleTextLayer);
    setNeedsLayout();
}

FlowDiagramLayer::~FlowDiagramLayer() = default;

void FlowDiagramLayer::reloadData()
{
    m_numberOfPictures = m_dataSource ? std::max(0, m_dataSource->flowDiagramLayerNumberOfItems()) : 0;
    DisposeCenter::sharedCenter().disposeEach(m_imageLayers);
    m_imageLayers.clear();
    m_imageLayersToQueryImages.clear();
    m_imageLayers.fill(nullptr, m_numberOfPictures);
    m_scrollbarLayer->setPageSize(1);
    m_scrollbarLayer->setStepSize(1);
    m_scrollbarLayer->setTotalSize(float(m_numberOfPictures));
    setFrontImageIndex(m_frontImageIndex);
    checkForLayersNeedingImages();
    updateTitle();
}

void FlowDiagramLayer::setFrontImageIndex(int index)
{
    if (index == m_frontImageIndex)
        return;
    m_frontImageIndex = index;
    if (m_frontImageIndex >= m_imageLayers.size())
        m_frontImageIndex = int(m_imageLayers.size()) - 1;
    if (m_frontImageIndex < 0)
        m_frontImageIndex = 0;
    updateImageLayerPositions();
    m_ignoreScrollbarLayerDelegateCallbacks = true;
    m_scrollbarLayer->setScrollPosition(float(m_frontImageIndex));
    m_ignoreScrollbarLayerDelegateCallbacks = false;
    Q_EMIT frontImageIndexChanged();
    updateTitle();
}

QImage FlowDiagramLayer::placeholderImage()
{
    if (m_placeholderImage.isNull() && m_dataSource) {
        const QString path = m_dataSource->flowDiagramPlaceholderImagePath();
        if (!path.isEmpty()) {
            QImageReader reader(path);
            m_placeholderImage = reader.read();
        }
    }
    return m_placeholderImage;
}

void FlowDiagramLayer::updateTitle()
{
    if (m_numberOfPictures > 0 && m_frontImageIndex >= 0 && m_frontImageIndex < m_numberOfPictures && m_dataSource)
        m_titleTextLayer->setString(m_dataSource->flowDiagramTitleAtIndex(m_frontImageIndex));
    else
        m_titleTextLayer->setString(QString());
}

void FlowDiagramLayer::scrollbarChangedScrollPosition(ScrollbarLayer& scrollbar, float)
{
    if (!m_ignoreScrollbarLayerDelegateCallbacks)
        setFrontImageIndex(int(scrollbar.scrollPosition() + 0.49f));
}

bool FlowDiagramLayer::keyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right)
        setFrontImageIndex(m_frontImageIndex + 1);
    else if (event->key() == Qt::Key_Left)
        setFrontImageIndex(m_frontImageIndex - 1);
    else
        return false;
    return true;
}

bool FlowDiagramLayer::swipe(const QSizeF& delta)
{
    setFrontImageIndex(int(double(m_frontImageIndex) - delta.width()));
    return true;
}

bool FlowDiagramLayer::scrollWheel(const QSizeF& delta)
{
    const double now = DiagramTimers::shared()->now();
    if (!m_currentNotAppliedScrollWheelDeltaDate || now - *m_currentNotAppliedScrollWheelDeltaDate > wheelMemorySeconds) {
        m_currentNotAppliedScrollWheelDelta = 0;
        m_currentNotAppliedScrollWheelDeltaDate.reset();
    }
    float step = float(delta.width() / -5) + float(delta.height()) / -5.0f;
    if (step > 0 && step < 0.5f)
        step = 0.5f;
    else if (step < 0 && step > -0.5f)
        step = -0.5f;
    if ((step > 0 && m_currentNotAppliedScrollWheelDelta < 0) || (step < 0 && m_currentNotAppliedScrollWheelDelta > 0)) {
        m_currentNotAppliedScrollWheelDelta = 0;
        m_currentNotAppliedScrollWheelDeltaDate.reset();
    }
    m_currentNotAppliedScrollWheelDelta += step;
    m_currentNotAppliedScrollWheelDeltaDate = now;
    if (std::abs(m_currentNotAppliedScrollWheelDelta) >= 1) {
        // Whole images move; what is left over waits for the next turn, in the same direction.
        const float whole = std::trunc(m_currentNotAppliedScrollWheelDelta);
        m_currentNotAppliedScrollWheelDelta -= whole;
        setFrontImageIndex(m_frontImageIndex + int(whole));
    }
    return true;
}

void FlowDiagramLayer::layoutSublayers()
{
    const LayerTransaction::Scope transaction(LayerTransaction::withoutActions());
    updateImageLayerPositions();
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    m_imagesContainerLayer->setFrame(QRectF(0, 0, w, h));
    m_scrollbarLayer->setFrame(QRectF(40, 20, w - 80, 16));
    m_titleTextLayer->setFrame(QRectF(40, 40, w - 80, 20));
}

void FlowDiagramLayer::printingChanged()
{
    setShadowOpacity(0);
    m_titleTextLayer->setForegroundColor(printing() ? QColor(Qt::black) : QColor(Qt::white));
    m_titleTextLayer->setShadowOpacity(printing() ? 0 : 1);
}

double FlowDiagramLayer::imageScale() const
{
    const double screen = qApp ? qApp->devicePixelRatio() : 1;
    return printing() ? 2 * screen : screen;
}

void FlowDiagramLayer::dispose()
{
    for (FlowDiagramLayerImageLayer* layer : std::as_const(m_imageLayers)) {
        if (!layer)
            continue;
        layer->clear();
        layer->removeFromSuperlayer();
        layer->setDelegate(nullptr);
    }
    m_imageLayersToQueryImages.clear();
    if (m_imagesContainerLayer)
        m_imagesContainerLayer->removeFromSuperlayer();
    stopCheckForLayersNeedingImagesTimer();
    m_placeholderImage = QImage();
    DiagramLayer::dispose();
}

bool FlowDiagramLayer::isImageAtIndexVisible(int index) const
{
    return std::abs(index - m_frontImageIndex) < visibleReach;
}

std::pair<int, int> FlowDiagramLayer::rangeOfVisibleImages() const
{
    if (m_numberOfPictures <= 0 || m_frontImageIndex < 0)
        return {0, 0};
    const int first = std::max(0, m_frontImageIndex - (visibleReach - 1));
    const int last = std::min(m_numberOfPictures - 1, m_frontImageIndex + (visibleReach - 1));
    return {first, std::max(0, last - first + 1)};
}

QList<FlowDiagramLayerImageLayer*> FlowDiagramLayer::visibleImages() const
{
    const auto [first, count] = rangeOfVisibleImages();
    return m_imageLayers.mid(first, count);
}

QSizeF FlowDiagramLayer::layerSizeForCurrentViewBounds() const
{
    const QRectF c = m_imagesContainerLayer->bounds();
    double width = c.height();
    double height = 0.7 * c.height();
    if (c.height() > c.width() - 200) {
        width = c.width() - 200;
        height = 0.7 * (c.width() - 200);
    }
    return QSizeF(std::abs(width), std::abs(height));
}

QList<FlowDiagramLayerImageLayer*> FlowDiagramLayer::checkAndBuildRequiredLayers()
{
    QList<FlowDiagramLayerImageLayer*> made;
    const auto [first, count] = rangeOfVisibleImages();
    const int keptFrom = std::max(first - keptBeyondVisible, 0);
    const int keptTo = std::min(first + count + keptBeyondVisible, m_numberOfPictures);
    const QSizeF size = layerSizeForCurrentViewBounds();
    for (int i = 0; i < m_imageLayers.size(); ++i) {
        FlowDiagramLayerImageLayer*& slot = m_imageLayers[i];
        const bool kept = count > 0 && i >= keptFrom && i <= keptTo;
        if (kept && !slot) {
            slot = new FlowDiagramLayerImageLayer(this);
            slot->setHidden(true);
            m_imagesContainerLayer->addSublayer(slot);
            slot->setBounds(QRectF(0, 0, size.width(), 2 * size.height()));
            slot->setNeedsDisplay();
            made.append(slot);
        } else if (!kept && slot) {
            slot->clear();
            slot->removeFromSuperlayer();
            slot = nullptr;
        }
    }
    return made;
}

void FlowDiagramLayer::updateImageLayerPositions()
{
    {
        const LayerTransaction::Scope building(LayerTransaction::withoutActions());
        checkAndBuildRequiredLayers();
    }
    {
        const LayerTransaction::Scope turning(LayerTransaction::withDuration(turnSeconds));
        const QSizeF size = layerSizeForCurrentViewBounds();
        const double lw = size.width();
        const double lh = size.height();
        const double containerHeight = m_imagesContainerLayer->bounds().height();
        float x = 0;
        for (int i = 0; i < m_imageLayers.size(); ++i) {
            const double step = i == m_frontImageIndex ? lw : lw / 5;
            FlowDiagramLayerImageLayer* layer = m_imageLayers.at(i);
            if (!layer) {
                x += float(step);
                continue;
            }
            const bool appearing = layer->isHidden();
            std::optional<LayerTransaction::Scope> inPlace;
            if (appearing)
                inPlace.emplace(LayerTransaction::withoutActions());
            if (std::abs(int(double(layer->renderedForWidth()) - lw)) >= 3) {
                layer->setFrame(QRectF(0, 0, lw, 2 * lh));
                layer->setRenderedForWidth(int(lw));
            }
            if (i > m_frontImageIndex) {
                QMatrix4x4 turned = transform3d::rotation(-sideAngle, 0, 1, 0);
                turned.scale(float(sideScale), float(sideScale), 1);
                turned.translate(float(sideShift), 0, 0);
                layer->setTransform(turned);
                layer->setZPosition(i - m_frontImageIndex);
            } else if (i < m_frontImageIndex) {
                QMatrix4x4 turned = transform3d::rotation(sideAngle, 0, 1, 0);
                turned.scale(float(sideScale), float(sideScale), 1);
                turned.translate(float(-sideShift), 0, 0);
                layer->setTransform(turned);
                layer->setZPosition(m_frontImageIndex - i);
            } else {
                layer->setTransform(QMatrix4x4());
                layer->setZPosition(frontZ);
            }
            layer->setPosition(QPointF(x + step / 2, 0.5 * containerHeight - 0.7 * containerHeight / 2.6));
            if (appearing) {
                inPlace.reset();
                layer->setHidden(false);
            }
            x += float(step);
        }
    }
    updateCameraPosition();
    checkForLayersNeedingImages();
}

void FlowDiagramLayer::updateCameraPosition()
{
    if (m_numberOfPictures <= 0 || m_frontImageIndex < 0 || m_frontImageIndex >= m_imageLayers.size())
        return;
    const FlowDiagramLayerImageLayer* front = m_imageLayers.at(m_frontImageIndex);
    if (!front)
        return;
    const LayerTransaction::Scope sliding(LayerTransaction::withDuration(slideSeconds));
    QMatrix4x4 camera = transform3d::perspective(1000);
    camera.translate(float(m_imagesContainerLayer->bounds().width() / 2 - front->position().x()), 0, 0);
    m_imagesContainerLayer->setSublayerTransform(camera);
}

QList<FlowDiagramLayerImageLayer*> FlowDiagramLayer::layersWaitingForImages() const
{
    QList<FlowDiagramLayerImageLayer*> waiting;
    for (const QPointer<FlowDiagramLayerImageLayer>& layer : m_imageLayersToQueryImages) {
        if (layer)
            waiting.append(layer);
    }
    return waiting;
}

void FlowDiagramLayer::checkForLayersNeedingImages()
{
    m_imageLayersToQueryImages.clear();
    const QList<FlowDiagramLayerImageLayer*> visible = visibleImages();
    for (FlowDiagramLayerImageLayer* layer : visible) {
        if (layer && (layer->needsToQueryImage() || layer->needsToLoadImage()))
            m_imageLayersToQueryImages.append(layer);
    }
    // Pictures out of view are let go; they are read again when they come back.
    const auto [first, count] = rangeOfVisibleImages();
    for (int i = 0; i < m_imageLayers.size(); ++i) {
        FlowDiagramLayerImageLayer* layer = m_imageLayers.at(i);
        if (layer && (i < first || i >= first + count) && (layer->showsPicture() || layer->isLoading()))
            layer->releaseImage();
    }
    if (printing()) {
        // A print is drawn at once: its images are read now.
        for (FlowDiagramLayerImageLayer* layer : std::as_const(visible)) {
            if (!layer)
                continue;
            if (layer->needsToQueryImage())
                layer->queryImageFromDataSource();
            else if (layer->needsToLoadImage())
                layer->loadImage(true);
        }
        m_imageLayersToQueryImages.clear();
        return;
    }
    if (!m_imageLayersToQueryImages.isEmpty())
        startCheckForLayersNeedingImagesTimer();
}

void FlowDiagramLayer::startCheckForLayersNeedingImagesTimer()
{
    stopCheckForLayersNeedingImagesTimer();
    m_queryImagesTimer = DiagramTimers::shared()->repeat(queryInterval, [this] { queryImageTimerFired(); });
}

void FlowDiagramLayer::stopCheckForLayersNeedingImagesTimer()
{
    m_queryImagesTimer.reset();
}

void FlowDiagramLayer::queryImageTimerFired()
{
    while (!m_imageLayersToQueryImages.isEmpty()) {
        const QPointer<FlowDiagramLayerImageLayer> layer = m_imageLayersToQueryImages.takeFirst();
        if (!layer)
            continue;
        if (layer->needsToQueryImage())
            layer->queryImageFromDataSource();
        else if (layer->needsToLoadImage())
            layer->loadImage(false);
        break;
    }
    if (m_imageLayersToQueryImages.isEmpty())
        stopCheckForLayersNeedingImagesTimer();
}
