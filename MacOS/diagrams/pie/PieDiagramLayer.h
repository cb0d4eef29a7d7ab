#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include "platform/appkit/layers/LayerDelegate.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

class PieLabelLayer;
class PiePieceLayer;

// A pie of pieces from three parallel lists (names, values, colours), each piece with its name
// and percentage beside the circle. Labels on one side are pushed apart vertically, the pie
// shrinks until every label fits in the layer, and when it would get too small the labels of
// the smallest pieces go. The first piece starts at the positive x axis; pieces follow
// counterclockwise. Nothing of the pie animates.
class PieDiagramLayer : public DiagramLayer, public appkit::LayerDelegate {
    Q_OBJECT
public:
    // Below this width or height of the space for the pie, labels are hidden instead.
    static constexpr double smallestPieSpace = 200;
    // Kept between a label and the layer's edges, and between the circle and a label.
    static constexpr double labelGap = 10;
    static constexpr int labelsHiddenAtOnce = 5;

    explicit PieDiagramLayer(QObject* parent = nullptr);

    const QStringList& pieceLabels() const { return m_pieceLabels; }
    void setPieceLabels(const QStringList& labels);
    const QList<double>& pieceValues() const { return m_pieceValues; }
    // Computes the percentage texts at once.
    void setPieceValues(const QList<double>& values);
    // None until set.
    const std::optional<QList<QColor>>& pieceColors() const { return m_pieceColors; }
    void setPieceColors(const QList<QColor>& colours);
    const QStringList& pieceValueLabels() const { return m_pieceValueLabels; }

    const QList<PiePieceLayer*>& pieceLayers() const { return m_pieceLayers; }
    // In label order, not piece order.
    const QList<PieLabelLayer*>& labelLayers() const { return m_labelLayers; }

    // "33.3 %": one fraction digit at most, with the locale's separator.
    static QString percentageText(double percent);

    void layoutSublayers() override;
    void build();
    void layout();
    QRectF optimalFrameForLabel(PieLabelLayer* label, const QPointF& center, float radius) const;
    void adjustFrameOfLabel(PieLabelLayer* label, const QList<PieLabelLayer*>& placed) const;
    // Shrinks the space of the pie by the amount the label sticks out of the available space,
    // and a gap; true when it shrank.
    static bool adjustSpaceForPie(QRectF* space, const PieLabelLayer* label, const QRectF& available);
    void hideSmallestLabelLayer();

    std::optional<appkit::LayerAction> actionForLayer(appkit::Layer* layer, const QString& key) override;

protected:
    void printingChanged() override;

private:
    void markDirty();

    bool m_dirty = true;
    QList<PiePieceLayer*> m_pieceLayers;
    QList<PieLabelLayer*> m_labelLayers;
    QStringList m_pieceLabels;
    QList<double> m_pieceValues;
    std::optional<QList<QColor>> m_pieceColors;
    QStringList m_pieceValueLabels;
};
