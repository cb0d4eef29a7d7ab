#include "BarDiagramLayer.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Gradient.h"

#include <QPainter>

using appkit::Layer;

void giveStandardShadow(Layer& layer)
{
    layer.setShadowOpacity(0.5);
    layer.setShadowOffset(QSizeF(1.5, 0.5));
    layer.setShadowRadius(1.0);
    layer.setShadowColor(Qt::black);
}

QColor blendedColour(const QColor& colour, double share, const QColor& other)
{
    const double keep = 1 - share;
    return QColor::fromRgbF(float(colour.redF() * keep + other.redF() * share), float(colour.greenF() * keep + other.greenF() * share),
                            float(colour.blueF() * keep + other.blueF() * share), float(colour.alphaF() * keep + other.alphaF() * share));
}

BarDiagramLayer::BarDiagramLayer(QObject* parent)
    : AxesDiagramLayer(parent)
{
}

void BarDiagramLayer::prepareDisplayingValues(const QList<double>& values, Layer* valuesLayer)
{
    for (Layer* bar : std::as_const(m_bars))
        bar->removeFromSuperlayer();
    m_bars.clear();
    m_bars.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto* bar = new BarDiagramBarLayer;
        valuesLayer->addSublayer(bar);
        m_bars.append(bar);
    }
}

void BarDiagramLayer::layoutValuesAtPositions(const QList<QPointF>& positions, double zeroY)
{
    if (positions.size() != m_bars.size()) {
        ClassLogger(QStringLiteral("BarDiagramLayer")).error(QStringLiteral("invalid bar or position count"));
        return;
    }
    if (m_bars.isEmpty())
        return;
    const double barWidth = float(valuesLayer()->bounds().width() / double(m_bars.size()) * barWidthShare);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        Layer* bar = m_bars.at(i);
        const double height = positions.at(i).y() - zeroY;
        bar->setBounds(QRectF(0, 0, barWidth, std::abs(height)));
        bar->setAnchorPoint(height > 0 ? QPointF(0.5, 0.0) : QPointF(0.5, 1.0));
        bar->setPosition(QPointF(positions.at(i).x(), zeroY));
    }
}

BarDiagramBarLayer::BarDiagramBarLayer(QObject* parent)
    : Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setAnchorPoint(QPointF(0.5, 0.0));
    restoreStandardShadow();
    setNeedsDisplay();
}

void BarDiagramBarLayer::restoreStandardShadow()
{
    giveStandardShadow(*this);
}

QColor BarDiagramBarLayer::baseColour()
{
    return QColor::fromRgbF(0.4f, 0.5f, 1.0f, 1.0f);
}

void BarDiagramBarLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    if (b.width() <= 0 || b.height() <= 0)
        return;
    const QColor base = baseColour();
    const appkit::Gradient body(QGradientStops{{0.0, blendedColour(base, 0.5, Qt::white)},
                                               {4 / b.height(), blendedColour(base, 0.2, Qt::white)},
                                               {1.0, blendedColour(base, 0.3, Qt::black)}});
    body.drawInRect(painter, b, -90);
    const appkit::Gradient edges(QGradientStops{{0.0, QColor::fromRgbF(1, 1, 1, 0.3)},
                                                {4 / b.width(), QColor::fromRgbF(1, 1, 1, 0.1)},
                                                {1 - 4 / b.width(), QColor::fromRgbF(0, 0, 0, 0.1)},
                                                {1.0, QColor::fromRgbF(0, 0, 0, 0.3)}});
    edges.drawInRect(painter, b, 0);
}
