#include "ComputerUsageElementView.h"

#include "ComputerUsageSlots.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/ItemTimes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QFont fontOfSize(qreal pointSize)
{
    QFont font;
    font.setPointSizeF(pointSize);
    return font;
}

QSizeF sizeOf(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void drawCentred(QPainter& painter, const QString& text, const QSizeF& size, qreal centreX, qreal top)
{
    painter.drawText(QRectF(QPointF(centreX - size.width() / 2, top), size), Qt::AlignCenter, text);
}

} // namespace

ComputerUsageElementView::ComputerUsageElementView(QWidget* parent)
    : QWidget(parent)
    , m_usageBarHeights(ComputerUsageSlots::slotCount, 0.0)
    , m_hourStringFont(fontOfSize(10))
    , m_dayTimeNameFont(fontOfSize(12))
{
    setObjectName(QStringLiteral("ComputerUsageView"));
    const QDateTime midnight = DateAdditions::currentDiaryDateWithZeroTime();
    for (int hour = 0; hour <= 24; ++hour) {
        const QString label = ItemTimes::shortTime(DateAdditions::dateByAddingHours(midnight, hour));
        const QSizeF size = sizeOf(label, m_hourStringFont);
        m_hourStrings.append(label);
        m_hourStringSizes.append(size);
        m_allHourStringsWidthIncludingSpaces += size.width() + 10;
        if (hour % 2 == 1)
            m_everySecondHourStringsWidthIncludingSpaces += size.width() + 10;
    }
    for (const char* key : {"DayTime_Night", "DayTime_Morning", "DayTime_Midday", "DayTime_Evening"}) {
        const QString name = LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
        m_dayTimeNames.append(name);
        m_dayTimeNameSizes.append(sizeOf(name, m_dayTimeNameFont));
    }
    layoutChart();
}

void ComputerUsageElementView::prepare(ComputerUsageElement* element)
{
    QList<ComputerUsageSlots::Period> periods;
    QDateTime dayStart;
    if (element && element->day())
        dayStart = DateAdditions::dateWithZeroTime(element->day()->date());
    if (element) {
        for (const ComputerUsageElementItem* item : element->items())
            periods.append({item->beginDate(), item->endDate()});
    }
    m_usageBarHeights = dayStart.isValid()
        ? ComputerUsageSlots::slotValues(dayStart, DateAdditions::dateByAddingYears(dayStart, 0, 0, 1), periods)
        : QList<double>(ComputerUsageSlots::slotCount, 0.0);
    layoutChart();
}

QSize ComputerUsageElementView::sizeHint() const
{
    return {600, 120};
}

void ComputerUsageElementView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChart();
}

QRectF ComputerUsageElementView::barFrame() const
{
    const qreal x = m_hourStringSizes.first().width() / 2;
    const qreal y = dayTimeHeight;
    const qreal chartWidth = width() - m_hourStringSizes.last().width() / 2 - x;
    const qreal chartHeight = hourStringsY() - 5 - y;
    return {x, y, chartWidth, chartHeight};
}

qreal ComputerUsageElementView::hourStringsY() const
{
    return height() - m_hourStringSizes.first().height();
}

void ComputerUsageElementView::layoutChart()
{
    m_hourStringsY = hourStringsY();
    m_barFrame = barFrame();
    m_hourWidth = m_barFrame.width() / 24;
    update();
}

int ComputerUsageElementView::hourLabelStep() const
{
    // A hidden view hears of its size only when shown: measure the present one.
    const qreal chartWidth = barFrame().width();
    if (m_everySecondHourStringsWidthIncludingSpaces > chartWidth)
        return 3;
    if (m_allHourStringsWidthIncludingSpaces > chartWidth)
        return 2;
    return 1;
}

void ComputerUsageElementView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCurve(painter);
    drawDayTimeNames(painter);
    drawHours(painter);
}

void ComputerUsageElementView::drawCurve(QPainter& painter) const
{
    const qsizetype count = m_usageBarHeights.size();
    if (count == 0)
        return;
    const QRectF& chart = m_barFrame;
    const qreal slotWidth = chart.width() / count;
    QPainterPath path(chart.bottomLeft());
    QPointF previous;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF point(std::floor(float(i * slotWidth + chart.x())) + slotWidth / 2,
                            chart.y() + chart.height() - m_usageBarHeights[i] * chart.height());
        if (i == 0)
            path.lineTo(point);
        else
            path.cubicTo(previous + QPointF(slotWidth / 3, 0), point - QPointF(slotWidth / 3, 0), point);
        previous = point;
    }
    path.lineTo(chart.bottomRight());
    // A day without use has a curve flat on the bottom edge: nothing to fill.
    if (path.boundingRect().height() <= 0 || path.boundingRect().width() <= 0)
        return;
    const QColor base = QColor::fromRgbF(0.5f, 0.5f, 1.0f);
    const auto blend = [](const QColor& from, const QColor& to, float fraction) {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * fraction, from.greenF() + (to.greenF() - from.greenF()) * fraction,
                                from.blueF() + (to.blueF() - from.blueF()) * fraction);
    };
    // From dark at the bottom to light at the top.
    QLinearGradient gradient(chart.bottomLeft(), chart.topLeft());
    gradient.setColorAt(0.0, blend(base, Qt::black, 0.5f));
    gradient.setColorAt(1.0, blend(base, Qt::white, 0.3f));
    painter.fillPath(path, gradient);
}

void ComputerUsageElementView::drawDayTimeNames(QPainter& painter) const
{
    painter.setFont(m_dayTimeNameFont);
    painter.setPen(Qt::gray);
    const qreal partWidth = m_barFrame.width() / m_dayTimeNames.size();
    for (qsizetype k = 0; k < m_dayTimeNames.size(); ++k)
        drawCentred(painter, m_dayTimeNames[k], m_dayTimeNameSizes[k], m_barFrame.x() + k * partWidth + partWidth / 2, 0);
}

void ComputerUsageElementView::drawHours(QPainter& painter) const
{
    const qreal bottom = m_barFrame.bottom();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(m_barFrame.left(), bottom), QPointF(m_barFrame.right(), bottom));
    const int step = hourLabelStep();
    painter.setFont(m_hourStringFont);
    for (int hour = 0; hour <= 24; ++hour) {
        const qreal x = m_barFrame.x() + hour * m_hourWidth;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(0, 0, 0, 64));
        painter.drawLine(QPointF(x, bottom - 5), QPointF(x, bottom));
        if (hour % step != 0)
            continue;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::black);
        drawCentred(painter, m_hourStrings[hour], m_hourStringSizes[hour], x, m_hourStringsY);
    }
}
