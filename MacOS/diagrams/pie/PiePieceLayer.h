#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QGradientStops>
#include <QPainterPath>

// One wedge of a pie, drawn from the pie's centre with a radial gradient: light in the middle,
// a dark rim. Angles are degrees, counterclockwise from the positive x axis; centre and radius
// are those of the whole pie, in the pie layer's coordinates.
class PiePieceLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit PiePieceLayer(QObject* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    float startAngle() const { return m_startAngle; }
    void setStartAngle(float degrees);
    float stopAngle() const { return m_stopAngle; }
    void setStopAngle(float degrees);
    QPointF center() const { return m_center; }
    void setCenter(const QPointF& center);
    float radius() const { return m_radius; }
    void setRadius(float radius);

    float centerAngle() const { return m_startAngle + (m_stopAngle - m_startAngle) / 2; }
    bool isMainlyOnTopSide() const { return centerAngle() < 180; }
    bool isMainlyOnLeftSide() const { return centerAngle() > 90 && centerAngle() < 270; }

    // The point where the ray at the angle meets the pie's circle.
    QPointF pointOnCircle(double degrees) const;
    // The frame becomes the smallest rectangle around the wedge and the centre.
    void calculateAndSetRequiredLayerFrame();
    // The wedge in the layer's own coordinates.
    QPainterPath pathForPie() const;
    // Light in the middle, the colour itself most of the way out, a dark rim.
    QGradientStops gradientStops() const;
    void drawInContext(QPainter& painter) override;

private:
    QColor m_color{Qt::white};
    float m_startAngle = 0;
    float m_stopAngle = 30;
    QPointF m_center;
    float m_radius = 0;
};
