#include "TimelineDiagramLayer.h"
#include "TimelineDiagramDayLayer.h"
#include "TimelineDiagramDayParts.h"

#include "Core/dates/DateAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/layers/LayerTransaction.h"
#include "platform/appkit/layers/LayerTransform.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The stacked days start this far below the content's top.
constexpr double topGap = 10;

} // namespace

TimelineDiagramLayer::TimelineDiagramLayer(QObject* parent)
    : DiagramLayer(parent)
    , m_contentOuterMaskLayer(new appkit::Layer)
    , m_contentLayer(new appkit::Layer)
    , m_scrollbarLayer(new ScrollbarLayer)
{
    setMargin(QSizeF(0, 0));
    m_contentOuterMaskLayer->setMask(new TimelineDiagramContainerMaskLayer);
    // The mask shows nothing outside the bounds either; clipping also keeps hits inside.
    m_contentOuterMaskLayer->setMasksToBounds(true);
    m_contentOuterMaskLayer->addSublayer(m_contentLayer);
    m_scrollbarLayer->setValueForKeyPath(QStringLiteral("transform.rotation.z"), float(std::numbers::pi * 0.5));
    m_scrollbarLayer->setAnchorPoint(QPointF(1, 0));
    m_scrollbarLayer->setScrollbarDelegate(this);
    addSublayer(m_contentOuterMaskLayer);
    addSublayer(m_scrollbarLayer);
}

TimelineDiagramLayer::~TimelineDiagramLayer() = default;

void TimelineDiagramLayer::setEntries(TimelineEntries entries)
{
    m_entries = std::move(entries);
    m_dirty = true;
    setNeedsLayout();
}

QColor TimelineDiagramLayer::dayColorForDayOffset(qint64 days)
{
    const qint64 cycle = ((days % 32) + 32) % 32;
    return QColor::fromHsvF(float(cycle) / 32.0f, 1, 1, 1);
}

void TimelineDiagramLayer::printingChanged()
{
    m_dirty = true;
    setNeedsLayout();
}

void TimelineDiagramLayer::layoutSublayers()
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withDuration(0));
    if (m_dirty) {
        rebuildLayers();
        m_dirty = false;
    }
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    m_scrollbarLayer->setBounds(QRectF(0, 0, h - 20, 20));
    m_scrollbarLayer->setPosition(QPointF(w - 10, h - 10));
    const QRectF bar = m_scrollbarLayer->frame();
    m_contentOuterMaskLayer->setFrame(QRectF(0, 0, bar.x() - 10, bar.y() + bar.height()));
    m_contentLayer->setFrame(m_contentOuterMaskLayer->bounds());
    const double contentWidth = m_contentLayer->bounds().width();
    const double contentHeight = m_contentLayer->bounds().height();
    double y = topGap;
    for (TimelineDiagramDayLayer* day : std::as_const(m_dayLayers)) {
        const double dayHeight = day->preferredFrameHeightForWidth(contentWidth);
        day->setFrame(QRectF(0, contentHeight - dayHeight - y, contentWidth, dayHeight));
        y += dayHeight;
    }
    m_scrollbarLayer->setTotalSize(float(y));
    m_scrollbarLayer->setPageSize(float(contentHeight));
    updateEnableStates();
}

void TimelineDiagramLayer::rebuildLayers()
{
    DisposeCenter::sharedCenter().disposeAll(m_dayLayers);
    m_enabledDays = {0, -1};
    auto* diagramDelegate = dynamic_cast<TimelineDiagramLayerDelegate*>(delegate());
    QDateTime firstDay;
    QDateTime groupDay;
    TimelineEntries group;
    const auto closeGroup = [&] {
        if (group.isEmpty())
            return;
        const qint64 days = firstDay.daysTo(groupDay);
        auto* day = new TimelineDiagramDayLayer(groupDay, std::exchange(group, {}), dayColorForDayOffset(days), diagramDelegate, printing());
        m_dayLayers.append(day);
    };
    for (const std::shared_ptr<const TimelineEntry>& entry : std::as_const(m_entries)) {
        const QDateTime day = DateAdditions::dateWithZeroTime(entry->date());
        if (firstDay.isNull() && group.isEmpty())
            firstDay = day;
        if (group.isEmpty() || day != groupDay) {
            closeGroup();
            groupDay = day;
        }
        group.append(entry);
    }
    closeGroup();
    for (TimelineDiagramDayLayer* day : std::as_const(m_dayLayers))
        m_contentLayer->addSublayer(day);
}

void TimelineDiagramLayer::scrollbarChangedScrollPosition(ScrollbarLayer& scrollbar, float)
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withDuration(0));
    const float total = scrollbar.totalSize();
    const float page = scrollbar.pageSize();
    m_translation = total > page ? double(total - page) - std::round(double(scrollbar.scrollPosition())) : 0;
    m_contentLayer->setSublayerTransform(appkit::transform3d::translation(0, m_translation, 0));
    updateEnableStates();
}

qsizetype TimelineDiagramLayer::dayIndexAtContentY(double y) const
{
    // The days are stacked downward without gaps: the first whose bottom edge lies at or below y.
    const auto found = std::partition_point(m_dayLayers.cbegin(), m_dayLayers.cend(),
                                            [y](const TimelineDiagramDayLayer* day) { return day->frame().y() > y; });
    if (found == m_dayLayers.cend() || (*found)->frame().bottom() <= y)
        return -1;
    return found - m_dayLayers.cbegin();
}

qsizetype TimelineDiagramLayer::dayIndexAtPoint(const QPointF& point) const
{
    // The content layer fills the outer mask layer; only the scrolling lies between them.
    const QPointF inContent = point - m_contentLayer->frame().topLeft() - QPointF(0, m_translation);
    if (inContent.x() < 0 || inContent.x() >= m_contentLayer->bounds().width())
        return -1;
    return dayIndexAtContentY(inContent.y());
}

TimelineDiagramDayLayer* TimelineDiagramLayer::dayLayerAtPoint(const QPointF& point) const
{
    const qsizetype index = dayIndexAtPoint(point);
    return index >= 0 ? m_dayLayers.at(index) : nullptr;
}

void TimelineDiagramLayer::updateEnableStates()
{
    const QRectF content = m_contentLayer->frame();
    const QPointF probe(content.x() + 0.5, content.y() + content.height() - 0.5 - topGap);
    const qsizetype i0 = dayIndexAtPoint(probe);
    std::pair<qsizetype, qsizetype> run{0, -1};
    if (i0 >= 0) {
        qsizetype last = i0;
        for (qsizetype i = i0; i < m_dayLayers.size(); ++i) {
            last = i;
            if (m_dayLayers.at(i)->frame().y() + m_translation <= 0)
                break;
        }
        run = {i0, last};
    }
    for (qsizetype i = m_enabledDays.first; i <= m_enabledDays.second && i < m_dayLayers.size(); ++i) {
        if (i < run.first || i > run.second)
            m_dayLayers.at(i)->disable();
    }
    m_enabledDays = run;
    for (qsizetype i = run.first; i <= run.second; ++i)
        m_dayLayers.at(i)->enable();
}

bool TimelineDiagramLayer::scrollWheel(const QSizeF& delta)
{
    // The wheel's delta comes in lines: a line of the timeline is one entry row, and a notch moves
    // as many lines as the desktop asks of every scrolled view.
    if (delta.height() != 0)
        m_scrollbarLayer->setScrollPosition(m_scrollbarLayer->scrollPosition() + float(delta.height() * pointsPerWheelLine()));
    return true;
}

double TimelineDiagramLayer::pointsPerWheelLine()
{
    return QGuiApplication::styleHints()->wheelScrollLines() * TimelineDiagramDayLayer::rowHeight;
}

void TimelineDiagramLayer::dispose()
{
    DisposeCenter::sharedCenter().disposeAll(m_dayLayers);
    m_enabledDays = {0, -1};
    DiagramLayer::dispose();
}
