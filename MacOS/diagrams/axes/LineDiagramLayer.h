#pragma once

#include "AxesDiagramLayer.h"

#include "platform/appkit/layers/LayerDelegate.h"

// One round point per column, joined by a line drawn into the values layer.
class LineDiagramLayer : public AxesDiagramLayer, public appkit::LayerDelegate {
    Q_OBJECT
public:
    static constexpr double lineWidth = 3;

    explicit LineDiagramLayer(QObject* parent = nullptr);

    const QList<appkit::Layer*>& points() const { return m_points; }
    const QList<QPointF>& positions() const { return m_positions; }

    // The line through the points, for the values layer.
    bool drawLayer(appkit::Layer* layer, QPainter& painter) override;
    std::optional<appkit::LayerAction> actionForLayer(appkit::Layer* layer, const QString& key) override;

protected:
    void prepareDisplayingValues(const QList<double>& values, appkit::Layer* valuesLayer) override;
    void layoutValuesAtPositions(const QList<QPointF>& positions, double zeroY) override;

private:
    QList<appkit::Layer*> m_points;
    QPointer<appkit::Layer> m_superLayer;
    QList<QPointF> m_positions;
    double m_zeroY = 0;
};

// A point of the line; it takes the pointer's hover and shows nothing of it.
class LineDiagramPointLayer : public appkit::Layer {
    Q_OBJECT
public:
    static constexpr double diameter = 10;

    explicit LineDiagramPointLayer(QObject* parent = nullptr);

    // Kept for the point, not drawn.
    QString string() const { return m_string; }
    void setString(const QString& string) { m_string = string; }
    bool printing() const { return m_printing; }
    void setPrinting(bool printing) { m_printing = printing; }

    void drawInContext(QPainter& painter) override;
    bool mouseEntered() override { return true; }
    bool mouseExited() override { return true; }
    void restoreStandardShadow();

private:
    QString m_string;
    bool m_printing = false;
};
