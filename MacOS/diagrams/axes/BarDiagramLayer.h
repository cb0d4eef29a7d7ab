#pragma once

#include "AxesDiagramLayer.h"

// One bar per column, growing up from the zero line for positive values and hanging down from
// it for negative ones.
class BarDiagramLayer : public AxesDiagramLayer {
    Q_OBJECT
public:
    // Of a column's width.
    static constexpr double barWidthShare = 0.7;

    explicit BarDiagramLayer(QObject* parent = nullptr);

    const QList<appkit::Layer*>& bars() const { return m_bars; }

protected:
    void prepareDisplayingValues(const QList<double>& values, appkit::Layer* valuesLayer) override;
    void layoutValuesAtPositions(const QList<QPointF>& positions, double zeroY) override;

private:
    QList<appkit::Layer*> m_bars;
};

// A bar, lit from its top and its left edge; it takes the pointer's hover and shows nothing of it.
class BarDiagramBarLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit BarDiagramBarLayer(QObject* parent = nullptr);

    void drawInContext(QPainter& painter) override;
    bool mouseEntered() override { return true; }
    bool mouseExited() override { return true; }
    void restoreStandardShadow();

    // Its colour before the light falls on it.
    static QColor baseColour();
};

// The soft shadow below and to the right of bars and points.
void giveStandardShadow(appkit::Layer& layer);

// The colour mixed with another by the share of the other.
QColor blendedColour(const QColor& colour, double share, const QColor& other);
