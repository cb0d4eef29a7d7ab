#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QFont>
#include <QPointer>

#include "PiePieceLayer.h"

class PieDiagramLayer;

// The name and the percentage of one piece side by side, with a thin connector that goes from
// the piece's circle point up or down to the label's middle line and then sideways to the label.
// During a layout pass the pie works on the intermediate frame and hidden flag; the real ones
// are set once at the end.
class PieLabelLayer : public appkit::Layer {
    Q_OBJECT
public:
    static constexpr double fontSize = 13;
    static constexpr double maximumWidth = 200;
    // Between the name and the percentage.
    static constexpr double valueGap = 6;

    explicit PieLabelLayer(PieDiagramLayer* pieDiagramLayer, QObject* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QString valueLabel() const { return m_valueLabel; }
    void setValueLabel(const QString& valueLabel);
    PiePieceLayer* piePieceLayer() const { return m_piePieceLayer; }
    // Anchors the label at its edge towards the pie.
    void setPiePieceLayer(PiePieceLayer* piece);
    // Where the connector meets the circle, in the pie layer's coordinates.
    QPointF lineToPoint() const { return m_lineToPoint; }
    void setLineToPoint(const QPointF& point) { m_lineToPoint = point; }
    QRectF intermediateFrameForLayout() const { return m_intermediateFrame; }
    void setIntermediateFrameForLayout(const QRectF& frame) { m_intermediateFrame = frame; }
    bool intermediateHiddenForLayout() const { return m_intermediateHidden; }
    void setIntermediateHiddenForLayout(bool hidden) { m_intermediateHidden = hidden; }

    static QFont labelFont();
    QColor labelColor() const;
    QColor valueLabelColor() const;
    // Bounds wide enough for both texts side by side, at most 200 points.
    void calculateAndSetRequiredSize();
    // Quadrant by quadrant (upper right, upper left, lower left, lower right), and in each from
    // the horizontal middle line outwards.
    float sortOrderForAlign() const;
    // The connector of the label's final frame.
    void updateLineToLayers();

    appkit::Layer* horizontalLineToLayer() const { return m_horizontalLineToLayer; }
    appkit::Layer* verticalLineToLayer() const { return m_verticalLineToLayer; }

    void drawInContext(QPainter& painter) override;

private:
    bool isLeftOfPie() const;
    bool printing() const;
    appkit::Layer* lineLayer(QPointer<appkit::Layer>& line);

    QPointer<PieDiagramLayer> m_pieDiagramLayer;
    QPointer<PiePieceLayer> m_piePieceLayer;
    QString m_label;
    QString m_valueLabel;
    QPointF m_lineToPoint;
    QRectF m_intermediateFrame;
    bool m_intermediateHidden = false;
    QPointer<appkit::Layer> m_horizontalLineToLayer;
    QPointer<appkit::Layer> m_verticalLineToLayer;
};
