#include "TimelineDiagramDayLayer.h"
#include "TimelineDiagramDayParts.h"

#include "kit/drawing/KSColorsHelper.h"
#include "platform/appkit/layers/LayerTransaction.h"

#include <QLocale>

TimelineDiagramDayLayer::TimelineDiagramDayLayer(const QDateTime& date, TimelineEntries entries, const QColor& dayColor,
                                                 TimelineDiagramLayerDelegate* diagramDelegate, bool printing, QObject* parent)
    : appkit::Layer(parent)
    , m_entries(std::move(entries))
    , m_date(date)
    , m_dayColor(dayColor)
    , m_diagramDelegate(diagramDelegate)
    , m_printing(printing)
{
}

TimelineDiagramDayLayer::~TimelineDiagramDayLayer() = default;

double TimelineDiagramDayLayer::preferredFrameHeightForWidth(double) const
{
    return double(m_entries.size()) * rowHeight + titleHeight;
}

QString TimelineDiagramDayLayer::titleForDate(const QDateTime& date)
{
    return QLocale().toString(date.date(), QLocale::LongFormat);
}

void TimelineDiagramDayLayer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (enabled)
        enable();
    else
        disable();
}

void TimelineDiagramDayLayer::enable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    m_backgroundLayer = new TimelineDiagramDayBackgroundLayer(m_dayColor);
    addSublayer(m_backgroundLayer);
    m_entryLayers.reserve(m_entries.size());
    for (const std::shared_ptr<const TimelineEntry>& entry : std::as_const(m_entries)) {
        auto* row = new TimelinediagramDayEntryLayer(entry, m_diagramDelegate, m_printing);
        addSublayer(row);
        m_entryLayers.append(row);
    }
    m_titleLayer = new TimelineDiagramDayTitleLayer;
    m_titleLayer->setTitle(titleForDate(m_date));
    m_titleLayer->setColor(KSColorsHelper::plattformColorBlendedWithColor(m_dayColor, Qt::white, 0.4f));
    // Last, so that the band lies over the rows.
    addSublayer(m_titleLayer);
    setNeedsLayout();
}

void TimelineDiagramDayLayer::disable()
{
    if (!m_enabled)
        return;
    m_enabled = false;
    // Layers out of their tree go at the next turn of the event loop: one of them may be the
    // one whose event is being handled now.
    if (m_titleLayer)
        m_titleLayer->removeFromSuperlayer();
    m_titleLayer.clear();
    for (TimelinediagramDayEntryLayer* row : std::as_const(m_entryLayers))
        row->removeFromSuperlayer();
    m_entryLayers.clear();
    if (m_backgroundLayer)
        m_backgroundLayer->removeFromSuperlayer();
    m_backgroundLayer.clear();
}

void TimelineDiagramDayLayer::layoutSublayers()
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withDuration(0));
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    if (m_titleLayer)
        m_titleLayer->setFrame(QRectF(0, h - titleHeight, w, titleHeight));
    for (qsizetype k = 0; k < m_entryLayers.size(); ++k)
        m_entryLayers[k]->setFrame(QRectF(0, h - titleHeight - rowHeight * double(k + 1), w, rowHeight));
    if (m_backgroundLayer)
        m_backgroundLayer->setFrame(b);
}

void TimelineDiagramDayLayer::dispose()
{
    disable();
}
