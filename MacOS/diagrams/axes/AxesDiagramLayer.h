#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ShadowTextLayer;

// A bar or line diagram's frame: a vertical ruler drawn as grid lines with their labels on the
// left, one label per column under the value area, and the values layer in which a subclass
// shows one value per column. Setting any of the four inputs rebuilds every sublayer at the next
// layout; a later size change only places them again. Nothing here animates.
class AxesDiagramLayer : public DiagramLayer {
    Q_OBJECT
public:
    // Between a grid line's start and its label, and around the value area.
    static constexpr double labelGap = 10;
    // Column labels wider than this are turned by 45 degrees.
    static constexpr double uprightLabelWidth = 50;

    explicit AxesDiagramLayer(QObject* parent = nullptr);

    // One number per column, left to right.
    const QList<double>& horizontalValues() const { return m_horizontalValues; }
    void setHorizontalValues(const QList<double>& values);
    // The ruler: ascending numbers, zero included.
    const QList<double>& verticalValues() const { return m_verticalValues; }
    void setVerticalValues(const QList<double>& values);
    const QStringList& horizontalLabels() const { return m_horizontalLabels; }
    void setHorizontalLabels(const QStringList& labels);
    const QStringList& verticalLabels() const { return m_verticalLabels; }
    void setVerticalLabels(const QStringList& labels);

    // What the layout built, for those who look at it.
    appkit::Layer* valuesLayer() const { return m_valuesLayer; }
    const QList<appkit::Layer*>& gridLines() const { return m_lines; }
    const QList<ShadowTextLayer*>& verticalLabelLayers() const { return m_verticalLabelLayers; }
    const QList<ShadowTextLayer*>& horizontalLabelLayers() const { return m_horizontalLabelLayers; }
    // The height in the values layer at which the value 0 lies.
    double zeroY() const { return m_zeroY; }

    void layoutSublayers() override;

protected:
    // Makes the layers that show the values inside the values layer.
    virtual void prepareDisplayingValues(const QList<double>& values, appkit::Layer* valuesLayer);
    // Places them: one point per column in the values layer, and the height of the zero line.
    virtual void layoutValuesAtPositions(const QList<QPointF>& positions, double zeroY);

private:
    void deleteLayers();
    void buildLayers();
    void buildVerticalLabels();
    void buildHorizontalLabels();
    void buildHorizontalLines();
    ShadowTextLayer* makeLabel(const QString& text) const;

    QStringList m_horizontalLabels;
    QStringList m_verticalLabels;
    QList<double> m_verticalValues;
    QList<double> m_horizontalValues;
    QList<ShadowTextLayer*> m_horizontalLabelLayers;
    QList<ShadowTextLayer*> m_verticalLabelLayers;
    QList<appkit::Layer*> m_lines;
    bool m_dirtyLayers = true;
    QPointer<appkit::Layer> m_valuesLayer;
    double m_linesX = labelGap;
    double m_requiredHorizontalLabelWidth = 0;
    double m_horizontalLabelsHeight = 0;
    double m_zeroY = 0;
};

// How many labels of a row share the room: every k-th is shown, starting with the first, where
// k is the smallest step (1, 2, 3 ...) that gives each shown label its extent.
namespace axeslabels {
qsizetype thinningStep(double room, qsizetype count, double extent);
void showEvery(qsizetype step, const QList<ShadowTextLayer*>& labels);
} // namespace axeslabels
