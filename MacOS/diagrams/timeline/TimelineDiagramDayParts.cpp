#include "TimelineDiagramDayParts.h"

#include "Core/model/ItemTimes.h"
#include "kit/drawing/KSColorsHelper.h"
#include "platform/appkit/layers/LayerDrawing.h"
#include "platform/appkit/layers/LayerTransaction.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QColor blended(const QColor& colour, const QColor& toward, float share)
{
    return KSColorsHelper::plattformColorBlendedWithColor(colour, toward, share);
}

QFont systemFont(double size, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    return font;
}

// One line of text in the rectangle (y up), with a hard shadow at the offset (y up).
void drawShadowedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour, const QColor& shadow,
                      const QSizeF& shadowOffset)
{
    const appkit::UprightPainting upright(painter, rect);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.setPen(shadow);
    painter.drawText(rect.translated(shadowOffset.width(), -shadowOffset.height()), flags, shown);
    painter.setPen(colour);
    painter.drawText(rect, flags, shown);
}

} // namespace

TimelineDiagramDayTitleLayer::TimelineDiagramDayTitleLayer(QObject* parent)
    : appkit::Layer(parent)
    , m_fade(std::make_unique<TimelineDiagramDayGradientMaskLayer>(
          appkit::Gradient(QGradientStops{{0.0, QColor(255, 255, 255)}, {0.25, QColor(255, 255, 255)}, {1.0, QColor::fromRgbF(0, 0, 0, 0)}})))
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

TimelineDiagramDayTitleLayer::~TimelineDiagramDayTitleLayer() = default;

void TimelineDiagramDayTitleLayer::setTitle(const QString& title)
{
    m_title = title;
    setNeedsDisplay();
}

void TimelineDiagramDayTitleLayer::setColor(const QColor& color)
{
    m_color = color;
    setNeedsDisplay();
}

void TimelineDiagramDayTitleLayer::drawBand(QPainter& painter) const
{
    const QRectF b = bounds();
    const double h = b.height();
    const appkit::Gradient band(QGradientStops{{0.0, blended(m_color, Qt::white, 0.4f)},
                                               {2 / h, blended(m_color, Qt::white, 0.2f)},
                                               {1 - 2 / h, blended(m_color, Qt::black, 0.2f)},
                                               {1.0, blended(m_color, Qt::black, 0.4f)}});
    band.drawInRect(painter, b, -90);
    drawShadowedText(painter, QRectF(b.x() + 10, b.y() + h / 2 - 8, b.width() - 40, 18), m_title, systemFont(14, true), Qt::black,
                     QColor::fromRgbF(1, 1, 1, 0.75f), QSizeF(0, -1.5));
}

void TimelineDiagramDayTitleLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    if (b.height() <= 4 || b.width() <= 0)
        return;
    // At the resolution the painter draws at, in a picture of its own: printers cannot cut
    // out by alpha.
    const double scale = std::max(1.0, std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12()));
    QImage faded(QSize(int(std::ceil(b.width() * scale)), int(std::ceil(b.height() * scale))), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    {
        QPainter inner(&faded);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::TextAntialiasing);
        // The layer's own coordinates, y up.
        inner.scale(scale, scale);
        inner.translate(0, b.height());
        inner.scale(1, -1);
        inner.translate(-b.x(), -b.y());
        drawBand(inner);
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        m_fade->setBounds(b);
        m_fade->drawInContext(inner);
    }
    faded.setDevicePixelRatio(scale);
    appkit::drawImageUpright(painter, b, faded);
}

TimelineDiagramDayBackgroundLayer::TimelineDiagramDayBackgroundLayer(const QColor& color, QObject* parent)
    : appkit::Layer(parent)
    , m_color(color)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void TimelineDiagramDayBackgroundLayer::drawInContext(QPainter& painter)
{
    QColor start = m_color;
    start.setAlphaF(0.25f);
    QColor clear = m_color;
    clear.setAlphaF(0);
    appkit::Gradient(QGradientStops{{0.0, start}, {0.5, clear}, {1.0, clear}}).drawInRect(painter, bounds(), -45);
}

TimelinediagramDayEntryLayer::TimelinediagramDayEntryLayer(std::shared_ptr<const TimelineEntry> entry, TimelineDiagramLayerDelegate* diagramDelegate,
                                                           bool printing, QObject* parent)
    : appkit::Layer(parent)
    , m_entry(std::move(entry))
    , m_diagramDelegate(diagramDelegate)
    , m_dateString(timeText(*m_entry))
    , m_printing(printing)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

QString TimelinediagramDayEntryLayer::timeText(const TimelineEntry& entry)
{
    if (!entry.date().isValid())
        return QString();
    const QString begin = ItemTimes::shortTime(entry.date());
    if (entry.duration() > 0)
        return QStringLiteral("%1 - %2").arg(begin, ItemTimes::shortTime(entry.date().addMSecs(qint64(entry.duration() * 1000))));
    return begin;
}

bool TimelinediagramDayEntryLayer::mouseEntered()
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withoutActions());
    setShadowOffset(QSizeF(0, 0));
    setShadowRadius(3);
    setShadowOpacity(1);
    setShadowColor(QColor::fromRgbF(1, 1, 1, 1));
    return true;
}

bool TimelinediagramDayEntryLayer::mouseExited()
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withoutActions());
    setShadowOffset(QSizeF(0, 0));
    setShadowRadius(0);
    setShadowOpacity(0);
    setShadowColor(QColor());
    return true;
}

bool TimelinediagramDayEntryLayer::mouseUpEvent(QMouseEvent* event)
{
    if (m_clicks.release(event) >= 2 && m_diagramDelegate)
        m_diagramDelegate->timelineDiagramLayerEntryClicked(*m_entry);
    return true;
}

void TimelinediagramDayEntryLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    const double h = b.height();
    appkit::Gradient(QColor::fromRgbF(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, 0.25f)).drawInRect(painter, b, -90);
    // In print white turns black, and the shadow would only blur it.
    const QColor text = m_printing ? QColor(Qt::black) : QColor(Qt::white);
    QColor dateColour = text;
    dateColour.setAlphaF(0.8f);
    const QColor shadow = m_printing ? QColor(Qt::transparent) : QColor(Qt::black);
    drawShadowedText(painter, QRectF(b.x() + 10, b.y() + h / 2 - 7, 130, 14), m_dateString, systemFont(11, false), dateColour, shadow, QSizeF(0, 1.5));
    drawShadowedText(painter, QRectF(b.x() + 140, b.y() + h / 2 - 7, b.width() - 140, 14), m_entry->title(), systemFont(11, true), text, shadow,
                     QSizeF(0, 1.5));
}

TimelineDiagramDayGradientMaskLayer::TimelineDiagramDayGradientMaskLayer(const appkit::Gradient& gradient, QObject* parent)
    : appkit::Layer(parent)
    , m_gradient(gradient)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void TimelineDiagramDayGradientMaskLayer::setAngle(int angle)
{
    m_angle = angle;
    setNeedsDisplay();
}

void TimelineDiagramDayGradientMaskLayer::drawInContext(QPainter& painter)
{
    m_gradient.drawInRect(painter, bounds(), m_angle);
}

TimelineDiagramContainerMaskLayer::TimelineDiagramContainerMaskLayer(QObject* parent) : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
    setAutoresizingMask(appkit::Autoresizing::FlexibleWidth | appkit::Autoresizing::FlexibleHeight);
}

void TimelineDiagramContainerMaskLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    if (h <= 10)
        return;
    const QColor opaque(255, 255, 255);
    const QColor clear = QColor::fromRgbF(1, 1, 1, 0);
    appkit::Gradient(QGradientStops{{0.0, clear}, {10 / h, opaque}, {1.0, opaque}}).drawInRect(painter, b, -90);
    QPainterPath edge;
    edge.moveTo(w, 0);
    edge.lineTo(w - 50, 0);
    edge.lineTo(w - 50, h - 10);
    edge.lineTo(w, h);
    edge.closeSubpath();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    appkit::Gradient(opaque, clear).drawInPath(painter, edge, 0);
    painter.restore();
}
