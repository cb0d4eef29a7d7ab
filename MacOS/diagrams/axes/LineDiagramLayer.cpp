#include "LineDiagramLayer.h"
#include "BarDiagramLayer.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Gradient.h"

#include <QPainter>
#include <QPainterPath>

using appkit::Layer;

LineDiagramLayer::LineDiagramLayer(QObject* parent)
    : AxesDiagramLayer(parent)
{
}

void LineDiagramLayer::prepareDisplayingValues(const QList<double>& values, Layer* valuesLayer)
{
    m_superLayer = valuesLayer;
    for (Layer* point : std::as_const(m_points))
        point->removeFromSuperlayer();
    m_points.clear();
    m_positions.clear();
    valuesLayer->setNeedsDisplayOnBoundsChange(true);
    valuesLayer->setDelegate(this);
    giveStandardShadow(*valuesLayer);
    m_points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto* point = new LineDiagramPointLayer;
        point->setPrinting(printing());
        valuesLayer->addSublayer(point);
        m_points.append(point);
    }
}

void LineDiagramLayer::layoutValuesAtPositions(const QList<QPointF>& positions, double zeroY)
{
    m_positions = positions;
    m_zeroY = zeroY;
    if (positions.size() != m_points.size()) {
        ClassLogger(QStringLiteral("LineDiagramLayer")).error(QStringLiteral("invalid point or position count"));
        return;
    }
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_points.at(i)->setPosition(positions.at(i));
    if (m_superLayer)
        m_superLayer->setNeedsDisplay();
}

bool LineDiagramLayer::drawLayer(Layer* layer, QPainter& painter)
{
    if (layer != m_superLayer)
        return false;
    if (m_positions.size() < 2)
        return true;
    QPainterPath path(m_positions.first());
    for (qsizetype i = 1; i < m_positions.size(); ++i)
        path.lineTo(m_positions.at(i));
    QPen pen(printing() ? Qt::black : Qt::white, lineWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, pen);
    return true;
}

std::optional<appkit::LayerAction> LineDiagramLayer::actionForLayer(Layer* layer, const QString& key)
{
    // The line is drawn anew at once, never faded.
    if (layer == m_superLayer && key == QStringLiteral("contents"))
        return appkit::LayerAction();
    return std::nullopt;
}

LineDiagramPointLayer::LineDiagramPointLayer(QObject* parent)
    : Layer(parent)
{
    restoreStandardShadow();
    setNeedsDisplayOnBoundsChange(true);
    setBounds(QRectF(0, 0, diameter, diameter));
    setCornerRadius(diameter / 2);
    setNeedsDisplay();
}

void LineDiagramPointLayer::restoreStandardShadow()
{
    giveStandardShadow(*this);
}

void LineDiagramPointLayer::drawInContext(QPainter& painter)
{
    const QColor grey = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f);
    const appkit::Gradient fill(blendedColour(grey, 0.5, Qt::white), blendedColour(grey, 0.3, Qt::black));
    QPainterPath oval;
    oval.addEllipse(bounds());
    painter.setRenderHint(QPainter::Antialiasing);
    fill.drawInPath(painter, oval, -90);
}
