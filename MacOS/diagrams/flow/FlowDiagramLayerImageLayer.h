#pragma once

#include "FlowImageLoader.h"

#include "platform/appkit/layers/Layer.h"

#include <QPointer>

class FlowDiagramLayer;

// One image of a flow: its picture in the upper half, its mirror image below, standing on the
// middle line. It shows the flow's placeholder until its picture has been read, and keeps the
// picture only while it is in view.
class FlowDiagramLayerImageLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit FlowDiagramLayerImageLayer(FlowDiagramLayer* flowDiagramLayer, QObject* parent = nullptr);
    ~FlowDiagramLayerImageLayer() override;

    QString pathToImage() const { return m_pathToImage; }
    // Until the data source named the file.
    bool needsToQueryImage() const { return m_pathToImage.isEmpty(); }
    // The file is known, but its picture is neither shown nor on its way (nor unreadable).
    bool needsToLoadImage() const { return !m_pathToImage.isEmpty() && !m_showsPicture && !m_loading && !m_unreadable; }
    bool showsPicture() const { return m_showsPicture; }
    bool isLoading() const { return m_loading; }

    int renderedForWidth() const { return m_renderedForWidth; }
    void setRenderedForWidth(int width) { m_renderedForWidth = width; }
    // The part covered by the drawn image, as fractions of the bounds; none before drawing.
    std::optional<QRectF> usedRectForImage() const;

    // Asks the data source for the file, then reads it.
    void queryImageFromDataSource();
    // Reads the known file: on the loader's thread, or at once while printing.
    void loadImage(bool now);
    // Lets the picture go and shows the placeholder; the file stays known.
    void releaseImage();
    // Forgets everything, a load on its way included.
    void clear();

    // A press brings this image to the front.
    bool mouseDown() override;
    // Only the drawn image counts, once drawn.
    bool containsPoint(const QPointF& point) const override;
    // The placeholder, until the picture is there.
    void drawInContext(QPainter& painter) override;

    // The size scaled, keeping its aspect ratio, to fit the target; small sizes grow too.
    static QSizeF proportionallyScaleSize(const QSizeF& size, const QSizeF& target);
    // The rectangle moved to the middle of the outer one.
    static QRectF centerRect(const QRectF& rect, const QRectF& outer);
    // The size scaled into the bounds, in their middle.
    static QRectF scaledRectInBounds(const QRectF& bounds, const QSizeF& size);

private:
    int indexInFlow() const;
    void pictureArrived(const FlowImagePicture& picture);
    void cancelLoad();

    QString m_pathToImage;
    QPointer<FlowDiagramLayer> m_flowDiagramLayer;
    int m_renderedForWidth = 0;
    bool m_usedRectForImageValid = false;
    QRectF m_usedRectForImage;
    bool m_showsPicture = false;
    bool m_loading = false;
    bool m_unreadable = false;
    FlowImageLoader::Cancel m_cancel;
};
