#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"
#include "MacOS/diagrams/layers/DiagramTimers.h"
#include "MacOS/diagrams/scrollbar/ScrollbarLayer.h"

#include "platform/appkit/layers/TextLayer.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

class FlowDiagramLayerImageLayer;

// What a flow shows: how many images, the file of each, a placeholder for images not read yet
// and each image's caption.
class FlowDiagramLayerDataSource {
public:
    virtual ~FlowDiagramLayerDataSource();
    virtual int flowDiagramLayerNumberOfItems() = 0;
    virtual QString flowDiagramLayerGetImagePathAtIndex(int index) = 0;
    virtual QString flowDiagramPlaceholderImagePath() = 0;
    virtual QString flowDiagramTitleAtIndex(int index) = 0;
};

// The flow's delegate: kept, and told nothing.
class FlowDiagramLayerDelegate {
public:
    virtual ~FlowDiagramLayerDelegate();
};

// A row of images in perspective: the front image faces the viewer in the middle, the others
// stand turned away on either side over their darkened mirror images, a caption names the front
// image and a scroll bar runs along the bottom. Clicks, the arrow keys, the wheel, swipes and the
// scroll bar move the front image; the row turns and slides into place. Image layers exist only
// near the front, and their files are asked for one every tenth of a second and read off the
// main thread.
class FlowDiagramLayer : public DiagramLayer, public ScrollbarLayerDelegate {
    Q_OBJECT
    Q_PROPERTY(int frontImageIndex READ frontImageIndex WRITE setFrontImageIndex NOTIFY frontImageIndexChanged)
public:
    // Images this close to the front (in slots) are in view.
    static constexpr int visibleReach = 7;
    // Image layers are kept this many slots beyond the images in view.
    static constexpr int keptBeyondVisible = 24;
    static constexpr double queryInterval = 0.1;
    // Gathered wheel movement older than this is dropped.
    static constexpr double wheelMemorySeconds = 2.0;

    explicit FlowDiagramLayer(QObject* parent = nullptr);
    ~FlowDiagramLayer() override;

    FlowDiagramLayerDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(FlowDiagramLayerDataSource* source) { m_dataSource = source; }
    FlowDiagramLayerDelegate* flowDelegate() const { return m_delegate; }
    void setFlowDelegate(FlowDiagramLayerDelegate* delegate) { m_delegate = delegate; }

    void reloadData();
    int numberOfPictures() const { return m_numberOfPictures; }
    int frontImageIndex() const { return m_frontImageIndex; }
    void setFrontImageIndex(int index);
    // One slot per image: a layer near the front image, none elsewhere.
    const QList<FlowDiagramLayerImageLayer*>& imageLayers() const { return m_imageLayers; }
    // Loaded once; null when the data source names none that can be read (asked again then).
    QImage placeholderImage();
    appkit::TextLayer* titleTextLayer() const { return m_titleTextLayer; }
    ScrollbarLayer* scrollbarLayer() const { return m_scrollbarLayer; }
    appkit::Layer* imagesContainerLayer() const { return m_imagesContainerLayer; }
    float pendingWheelDelta() const { return m_currentNotAppliedScrollWheelDelta; }
    // Layers waiting to ask for their files, first first.
    QList<FlowDiagramLayerImageLayer*> layersWaitingForImages() const;
    bool isQueryTimerRunning() const { return bool(m_queryImagesTimer); }

    void updateTitle();
    void scrollbarChangedScrollPosition(ScrollbarLayer& scrollbar, float position) override;
    bool keyDown(QKeyEvent* event) override;
    bool swipe(const QSizeF& delta) override;
    bool scrollWheel(const QSizeF& delta) override;
    void layoutSublayers() override;
    void dispose() override;

    // Positions
    bool isImageAtIndexVisible(int index) const;
    // First index and count; count 0 when none.
    std::pair<int, int> rangeOfVisibleImages() const;
    QList<FlowDiagramLayerImageLayer*> visibleImages() const;
    QSizeF layerSizeForCurrentViewBounds() const;
    void updateCameraPosition();
    void updateImageLayerPositions();
    // Builds the layers the kept range lacks and lets go of those beyond it; answers the new ones.
    QList<FlowDiagramLayerImageLayer*> checkAndBuildRequiredLayers();

    // Lazy reading
    void checkForLayersNeedingImages();
    void startCheckForLayersNeedingImagesTimer();
    void stopCheckForLayersNeedingImagesTimer();
    void queryImageTimerFired();

    // The scale images are read at: the screen's, twice that while printing.
    double imageScale() const;

Q_SIGNALS:
    void frontImageIndexChanged();

protected:
    void printingChanged() override;

private:
    FlowDiagramLayerDelegate* m_delegate = nullptr;
    FlowDiagramLayerDataSource* m_dataSource = nullptr;
    int m_numberOfPictures = 0;
    int m_frontImageIndex = 0;
    QPointer<appkit::Layer> m_imagesContainerLayer;
    QList<FlowDiagramLayerImageLayer*> m_imageLayers;
    QList<QPointer<FlowDiagramLayerImageLayer>> m_imageLayersToQueryImages;
    std::unique_ptr<DiagramTimers::Repeating> m_queryImagesTimer;
    QPointer<appkit::TextLayer> m_titleTextLayer;
    QImage m_placeholderImage;
    QPointer<ScrollbarLayer> m_scrollbarLayer;
    float m_currentNotAppliedScrollWheelDelta = 0;
    std::optional<double> m_currentNotAppliedScrollWheelDeltaDate;
    bool m_ignoreScrollbarLayerDelegateCallbacks = false;
};
