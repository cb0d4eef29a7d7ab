#include "AxesDiagramLayer.h"

#include "MacOS/diagrams/layers/ShadowTextLayer.h"
#include "platform/appkit/layers/LayerTransaction.h"

#include <QMatrix4x4>

#include <algorithm>
#include <cmath>

using appkit::ConstraintAttribute;
using appkit::Layer;
using appkit::LayerConstraint;
using appkit::LayerTransaction;

namespace {

// Below the column labels and above the highest grid line.
constexpr double bottomGap = 10;
constexpr double topGap = 10;
// Where a column's label hangs from, below the value area.
constexpr double horizontalLabelY = -30;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

namespace axeslabels {

qsizetype thinningStep(double room, qsizetype count, double extent)
{
    if (count <= 0 || extent <= 0 || room / (double(count) * extent) >= 1)
        return 1;
    for (qsizetype step = 2; step < count; ++step) {
        const qsizetype shown = count / step;
        if (shown > 0 && room / (double(shown) * extent) >= 1)
            return step;
    }
    return std::max<qsizetype>(count, 1);
}

void showEvery(qsizetype step, const QList<ShadowTextLayer*>& labels)
{
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels.at(i)->setHidden(i % step != 0);
}

} // namespace axeslabels

AxesDiagramLayer::AxesDiagramLayer(QObject* parent)
    : DiagramLayer(parent)
{
    setLayoutManager(std::make_unique<appkit::ConstraintLayoutManager>());
}

void AxesDiagramLayer::setHorizontalValues(const QList<double>& values)
{
    deleteLayers();
    m_horizontalValues = values;
}

void AxesDiagramLayer::setVerticalValues(const QList<double>& values)
{
    deleteLayers();
    m_verticalValues = values;
}

void AxesDiagramLayer::setHorizontalLabels(const QStringList& labels)
{
    deleteLayers();
    m_horizontalLabels = labels;
}

void AxesDiagramLayer::setVerticalLabels(const QStringList& labels)
{
    deleteLayers();
    m_verticalLabels = labels;
}

void AxesDiagramLayer::prepareDisplayingValues(const QList<double>&, Layer*)
{
}

void AxesDiagramLayer::layoutValuesAtPositions(const QList<QPointF>&, double)
{
}

void AxesDiagramLayer::deleteLayers()
{
    const LayerTransaction::Scope transaction(LayerTransaction::withDuration(0));
    if (m_valuesLayer)
        m_valuesLayer->removeFromSuperlayer();
    m_valuesLayer = nullptr;
    for (Layer* line : std::as_const(m_lines))
        line->removeFromSuperlayer();
    for (ShadowTextLayer* label : std::as_const(m_verticalLabelLayers))
        label->removeFromSuperlayer();
    for (ShadowTextLayer* label : std::as_const(m_horizontalLabelLayers))
        label->removeFromSuperlayer();
    m_lines.clear();
    m_verticalLabelLayers.clear();
    m_horizontalLabelLayers.clear();
    m_dirtyLayers = true;
    setNeedsLayout();
}

ShadowTextLayer* AxesDiagramLayer::makeLabel(const QString& text) const
{
    // The text layer's own system font of size 16.
    auto* label = new ShadowTextLayer;
    label->setString(text);
    if (printing())
        label->setColor(Qt::black);
    return label;
}

void AxesDiagramLayer::buildVerticalLabels()
{
    double widest = 0;
    for (const QString& text : std::as_const(m_verticalLabels)) {
        ShadowTextLayer* label = makeLabel(text);
        label->setBounds(QRectF(QPointF(0, 0), label->preferredFrameSize()));
        label->addConstraint(LayerConstraint::make(ConstraintAttribute::MidY, LayerConstraint::superlayer, ConstraintAttribute::MidY));
        label->addConstraint(LayerConstraint::make(ConstraintAttribute::MaxX, LayerConstraint::superlayer, ConstraintAttribute::MinX, -labelGap));
        widest = std::max(widest, label->preferredFrameSize().width());
        m_verticalLabelLayers.append(label);
    }
    m_linesX = widest + labelGap;
}

void AxesDiagramLayer::buildHorizontalLabels()
{
    double widest = 0;
    for (const QString& text : std::as_const(m_horizontalLabels)) {
        ShadowTextLayer* label = makeLabel(text);
        label->setBounds(QRectF(QPointF(0, 0), label->preferredFrameSize()));
        widest = std::max(widest, label->bounds().width());
        m_horizontalLabelLayers.append(label);
    }
    if (m_horizontalLabelLayers.isEmpty()) {
        m_requiredHorizontalLabelWidth = 0;
        return;
    }
    if (widest > uprightLabelWidth) {
        QMatrix4x4 turn;
        turn.rotate(45, 0, 0, 1);
        for (ShadowTextLayer* label : std::as_const(m_horizontalLabelLayers)) {
            label->setAnchorPoint(QPointF(1.0, 0.5));
            label->setTransform(turn);
        }
        ShadowTextLayer* first = m_horizontalLabelLayers.first();
        m_requiredHorizontalLabelWidth = first->bounds().height() * 1.3;
        const QTransform placement = first->transformToSuperlayer();
        const double extent = std::abs(placement.map(QPointF(first->bounds().width(), 0)).x() - placement.map(QPointF(0, 0)).x());
        m_linesX = std::max(m_linesX, extent);
    } else {
        m_requiredHorizontalLabelWidth = widest + 20;
        for (ShadowTextLayer* label : std::as_const(m_horizontalLabelLayers))
            label->setAnchorPoint(QPointF(0.5, 1.0));
    }
}

void AxesDiagramLayer::buildHorizontalLines()
{
    const QColor colour = printing() ? QColor::fromRgbF(0, 0, 0, 0.7) : QColor::fromRgbF(1, 1, 1, 0.7);
    for (ShadowTextLayer* label : std::as_const(m_verticalLabelLayers)) {
        auto* line = new Layer;
        line->setBounds(QRectF(0, 0, 100, 1));
        line->setLayoutManager(std::make_unique<appkit::ConstraintLayoutManager>());
        line->setBackgroundColor(colour);
        addSublayer(line);
        m_lines.append(line);
        line->addSublayer(label);
    }
}

void AxesDiagramLayer::buildLayers()
{
    buildVerticalLabels();
    buildHorizontalLabels();
    buildHorizontalLines();

    auto* values = new Layer;
    values->setAnchorPoint(QPointF(0, 0));
    values->setBounds(QRectF(0, 0, 100, 100));
    values->setPosition(QPointF(0, 0));
    if (printing())
        values->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0.1));
    m_valuesLayer = values;
    prepareDisplayingValues(m_horizontalValues, values);

    m_horizontalLabelsHeight = 0;
    for (ShadowTextLayer* label : std::as_const(m_horizontalLabelLayers)) {
        values->addSublayer(label);
        const QTransform placement = label->transformToSuperlayer();
        const QRectF b = label->bounds();
        m_horizontalLabelsHeight
            = std::max(m_horizontalLabelsHeight, std::abs(placement.map(QPointF(b.width(), b.height())).y() - placement.map(QPointF(0, 0)).y()));
    }
    addSublayer(values);
}

void AxesDiagramLayer::layoutSublayers()
{
    const LayerTransaction::Scope transaction(LayerTransaction::withDuration(0));
    if (m_dirtyLayers) {
        buildLayers();
        m_dirtyLayers = false;
    }
    const double bottom = m_horizontalLabelsHeight + bottomGap + labelGap;
    m_valuesLayer->setPosition(QPointF(m_linesX, bottom));

    const double height = bounds().height();
    const double width = bounds().width();
    const double available = std::max(0.0, height - bottom - topGap);
    const qsizetype lineCount = m_lines.size();
    double valuesHeight = 0;
    if (lineCount > 0) {
        // A ruler of one value has its single line at the bottom of the value area.
        const double spacing = lineCount > 1 ? available / double(lineCount - 1) : 0;
        for (qsizetype i = 0; i < lineCount; ++i)
            m_lines.at(i)->setFrame(QRectF(m_linesX, bottom + double(i) * spacing - 0.5, std::max(0.0, width - m_linesX), 1));
        const double labelHeight = m_verticalLabelLayers.first()->bounds().height();
        axeslabels::showEvery(axeslabels::thinningStep(available, lineCount, labelHeight), m_verticalLabelLayers);
        valuesHeight = available;
    }

    Layer::layoutSublayers();

    const double low = m_verticalValues.isEmpty() ? 0 : finiteOrZero(m_verticalValues.first());
    const double high = m_verticalValues.isEmpty() ? 0 : finiteOrZero(m_verticalValues.last());
    // A ruler of one value (only zeros, or none) leaves every value on its one line.
    const auto scaled = [&](double value) { return high > low ? (finiteOrZero(value) - low) / (high - low) * available : 0.0; };

    QList<QPointF> positions;
    double lineWidth = 0;
    const qsizetype columns = m_horizontalLabelLayers.size();
    if (columns > 0) {
        lineWidth = m_lines.isEmpty() ? std::max(0.0, width - m_linesX) : m_lines.first()->bounds().width();
        const double columnWidth = lineWidth / double(columns);
        positions.reserve(columns);
        for (qsizetype i = 0; i < columns; ++i) {
            const double x = double(i + 1) * columnWidth - 0.5 * columnWidth;
            positions.append(QPointF(x, scaled(m_horizontalValues.value(i))));
            m_horizontalLabelLayers.at(i)->setPosition(QPointF(x, horizontalLabelY));
        }
        axeslabels::showEvery(axeslabels::thinningStep(lineWidth, columns, m_requiredHorizontalLabelWidth), m_horizontalLabelLayers);
    }
    m_valuesLayer->setBounds(QRectF(0, 0, lineWidth, valuesHeight));
    m_zeroY = scaled(0);
    layoutValuesAtPositions(positions, m_zeroY);
}
