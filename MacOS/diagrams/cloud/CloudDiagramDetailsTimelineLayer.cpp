#include "CloudDiagramDetailsTimelineLayer.h"

#include "Core/additions/ArraySorting.h"

#include <QPainter>

#include <algorithm>

CloudDiagramDetailsTimelineLayer::CloudDiagramDetailsTimelineLayer(QObject* parent) : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void CloudDiagramDetailsTimelineLayer::setOccurrences(const QList<QDateTime>& occurrences)
{
    m_occurrences = occurrences;
    setNeedsDisplay();
}

void CloudDiagramDetailsTimelineLayer::setColors(const std::optional<QList<QColor>>& colours)
{
    m_colors = colours;
    setNeedsDisplay();
}

void CloudDiagramDetailsTimelineLayer::setFrom(const QDateTime& from)
{
    m_from = from;
    setNeedsDisplay();
}

void CloudDiagramDetailsTimelineLayer::setTo(const QDateTime& to)
{
    m_to = to;
    setNeedsDisplay();
}

QList<CloudDiagramDetailsTimelineLayer::Bar> CloudDiagramDetailsTimelineLayer::bars() const
{
    const QRectF b = bounds();
    const double span = double(m_from.secsTo(m_to.addDays(1)));
    if (m_occurrences.isEmpty() || span <= 0 || b.width() <= 0)
        return {};
    QList<QDateTime> dates = m_occurrences;
    QList<QColor> colours = m_colors.value_or(QList<QColor>());
    const bool coloured = m_colors && colours.size() == dates.size();
    if (coloured)
        ArraySorting::sortAndApplyOrderToArray(dates, colours);
    else
        std::stable_sort(dates.begin(), dates.end());
    const double barWidth = std::max(span / b.width(), 86400.0) / span * b.width();
    QList<Bar> result;
    result.reserve(dates.size());
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const double x = double(m_from.secsTo(dates[i])) / span * b.width();
        result.append({QRectF(b.x() + x, b.y() + baseLine, barWidth, b.height() - baseLine), coloured ? colours[i] : QColor(Qt::gray)});
    }
    return result;
}

void CloudDiagramDetailsTimelineLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    painter.save();
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(b.x(), b.y() + baseLine), QPointF(b.x() + b.width(), b.y() + baseLine));
    painter.drawLine(QPointF(b.x() + b.width() - 0.5, b.y() + markHeight), QPointF(b.x() + b.width() - 0.5, b.y()));
    painter.drawLine(QPointF(b.x() + 0.5, b.y() + markHeight), QPointF(b.x() + 0.5, b.y()));
    for (const Bar& bar : bars())
        painter.fillRect(bar.rect, bar.color);
    painter.restore();
}
