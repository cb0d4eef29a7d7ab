#include "PieDiagramLayer.h"
#include "PieLabelLayer.h"
#include "PiePieceLayer.h"

#include "Core/additions/GeometryUtilities.h"
#include "platform/appkit/layers/LayerTransaction.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

PieDiagramLayer::PieDiagramLayer(QObject* parent) : DiagramLayer(parent)
{
}

void PieDiagramLayer::markDirty()
{
    m_dirty = true;
    setNeedsLayout();
}

void PieDiagramLayer::setPieceLabels(const QStringList& labels)
{
    m_pieceLabels = labels;
    markDirty();
}

QString PieDiagramLayer::percentageText(double percent)
{
    QString number = QLocale().toString(percent, 'f', 1);
    const QString zeroFraction = QLocale().decimalPoint() + QLatin1Char('0');
    if (number.endsWith(zeroFraction))
        number.chop(zeroFraction.size());
    return number + QStringLiteral(" %");
}

void PieDiagramLayer::setPieceValues(const QList<double>& values)
{
    m_pieceValues = values;
    float total = 0;
    for (const double value : values)
        total += float(value);
    m_pieceValueLabels.clear();
    for (const double value : values)
        m_pieceValueLabels.append(percentageText(total > 0 ? double(float(value) / total * 100) : 0.0));
    markDirty();
}

void PieDiagramLayer::setPieceColors(const QList<QColor>& colours)
{
    m_pieceColors = colours;
    markDirty();
}

void PieDiagramLayer::layoutSublayers()
{
    const appkit::LayerTransaction::Scope noAnimation(appkit::LayerTransaction::withDuration(0));
    if (m_dirty) {
        for (PiePieceLayer* piece : std::as_const(m_pieceLayers))
            piece->removeFromSuperlayer();
        for (PieLabelLayer* label : std::as_const(m_labelLayers))
            label->removeFromSuperlayer();
        m_pieceLayers.clear();
        m_labelLayers.clear();
        build();
        m_dirty = false;
    }
    layout();
    DiagramLayer::layoutSublayers();
}

void PieDiagramLayer::build()
{
    double sum = 0;
    for (const double value : std::as_const(m_pieceValues))
        sum += value;
    float angle = 0;
    for (qsizetype i = 0; i < m_pieceValues.size(); ++i) {
        const double fraction = sum > 0 ? m_pieceValues[i] / sum : 0;
        auto* piece = new PiePieceLayer;
        piece->setDelegate(this);
        piece->setStartAngle(angle);
        piece->setStopAngle(float(angle + fraction * 360));
        angle = piece->stopAngle();
        if (m_pieceColors && i < m_pieceColors->size())
            piece->setColor(m_pieceColors->at(i));
        addSublayer(piece);
        m_pieceLayers.append(piece);

        auto* label = new PieLabelLayer(this);
        label->setDelegate(this);
        label->setLabel(m_pieceLabels.value(i));
        label->setValueLabel(m_pieceValueLabels.value(i));
        label->setPiePieceLayer(piece);
        m_labelLayers.append(label);
        addSublayer(label);
        label->calculateAndSetRequiredSize();
    }
    std::stable_sort(m_labelLayers.begin(), m_labelLayers.end(),
                     [](const PieLabelLayer* a, const PieLabelLayer* b) { return a->sortOrderForAlign() < b->sortOrderForAlign(); });
}

void PieDiagramLayer::layout()
{
    const QRectF available = bounds();
    QRectF space = available;
    for (PieLabelLayer* label : std::as_const(m_labelLayers)) {
        label->setIntermediateHiddenForLayout(false);
        label->setIntermediateFrameForLayout(label->frame());
    }
    QList<PieLabelLayer*> placed;
    float radius = 0;
    QPointF center = available.center();
    qsizetype i = 0;
    while (i < m_labelLayers.size()) {
        if (i == 0) {
            radius = float(space.width() / 2);
            center = QPointF(space.x() + space.width() / 2, space.y() + space.height() / 2);
            if (radius > space.height() / 2)
                radius = float(space.height() / 2);
        }
        PieLabelLayer* label = m_labelLayers[i];
        if (label->intermediateHiddenForLayout()) {
            ++i;
            continue;
        }
        label->setIntermediateFrameForLayout(optimalFrameForLabel(label, center, radius));
        adjustFrameOfLabel(label, placed);
        if (adjustSpaceForPie(&space, label, available)) {
            if (space.width() < smallestPieSpace || space.height() < smallestPieSpace) {
                space = available;
                for (int hidden = 0; hidden < labelsHiddenAtOnce; ++hidden)
                    hideSmallestLabelLayer();
            }
            placed.clear();
            i = 0;
            continue;
        }
        placed.append(label);
        ++i;
    }
    if (m_labelLayers.isEmpty()) {
        radius = float(std::min(space.width(), space.height()) / 2);
        center = space.center();
    }
    for (PieLabelLayer* label : std::as_const(m_labelLayers)) {
        const QRectF f = label->intermediateFrameForLayout();
        const bool left = label->piePieceLayer() && label->piePieceLayer()->isMainlyOnLeftSide();
        const double edgeX = left ? available.x() : available.x() + available.width() - f.width();
        const double x = (f.x() + edgeX) / 2;
        label->setFrame(QRectF(std::roundf(float(x)), std::roundf(float(f.y())), std::roundf(float(f.width())), std::roundf(float(f.height()))));
        label->setHidden(label->intermediateHiddenForLayout());
        label->updateLineToLayers();
    }
    for (PiePieceLayer* piece : std::as_const(m_pieceLayers)) {
        piece->setCenter(center);
        piece->setRadius(std::max(0.0f, radius));
        piece->calculateAndSetRequiredLayerFrame();
    }
}

QRectF PieDiagramLayer::optimalFrameForLabel(PieLabelLayer* label, const QPointF& center, float radius) const
{
    const QSizeF size = label->intermediateFrameForLayout().size();
    const PiePieceLayer* piece = label->piePieceLayer();
    const QPointF point = GeometryUtilities::rotatePoint(QPointF(center.x() + radius, center.y()), center, piece->centerAngle());
    label->setLineToPoint(point);
    const float d = float((point.y() - center.y()) / 10);
    const double offset = std::abs(d) < 16 ? 0.0 : double(d);
    const double x = piece->isMainlyOnLeftSide() ? point.x() - size.width() - labelGap : point.x() + labelGap;
    return QRectF(x, point.y() - size.height() / 2 + offset, size.width(), size.height());
}

void PieDiagramLayer::adjustFrameOfLabel(PieLabelLayer* label, const QList<PieLabelLayer*>& placed) const
{
    QRectF f = label->intermediateFrameForLayout();
    const PiePieceLayer* piece = label->piePieceLayer();
    for (const PieLabelLayer* other : placed) {
        if (other->piePieceLayer()->isMainlyOnLeftSide() != piece->isMainlyOnLeftSide())
            continue;
        const QRectF g = other->intermediateFrameForLayout();
        if (piece->isMainlyOnTopSide()) {
            const float d = float(g.y() + g.height() - f.y());
            if (d > 0)
                f.moveTop(f.y() + d);
        } else {
            const float d = float(g.y() - (f.y() + f.height()));
            if (d < 0)
                f.moveTop(f.y() + d);
        }
    }
    label->setIntermediateFrameForLayout(f);
}

bool PieDiagramLayer::adjustSpaceForPie(QRectF* space, const PieLabelLayer* label, const QRectF& available)
{
    const QRectF l = label->intermediateFrameForLayout();
    const QRectF before = *space;
    const float left = float(available.x() - l.x());
    if (left > 0) {
        space->setX(space->x() + left + labelGap);
    } else {
        const float right = float((l.x() + l.width()) - (available.x() + available.width()));
        if (right > 0)
            space->setWidth(space->width() - right - labelGap);
    }
    const float bottom = float(available.y() - l.y());
    if (bottom > 0) {
        space->setY(space->y() + bottom + labelGap);
    } else {
        const float top = float((l.y() + l.height()) - (available.y() + available.height()));
        if (top > 0)
            space->setHeight(space->height() - top - labelGap);
    }
    return *space != before;
}

void PieDiagramLayer::hideSmallestLabelLayer()
{
    PieLabelLayer* smallest = nullptr;
    float smallestSize = 1000;
    for (PieLabelLayer* label : std::as_const(m_labelLayers)) {
        if (label->intermediateHiddenForLayout())
            continue;
        const PiePieceLayer* piece = label->piePieceLayer();
        const float size = piece->stopAngle() - piece->startAngle();
        if (size < smallestSize) {
            smallestSize = size;
            smallest = label;
        }
    }
    if (smallest)
        smallest->setIntermediateHiddenForLayout(true);
}

std::optional<appkit::LayerAction> PieDiagramLayer::actionForLayer(appkit::Layer*, const QString&)
{
    return appkit::LayerAction();
}

void PieDiagramLayer::printingChanged()
{
    markDirty();
}
