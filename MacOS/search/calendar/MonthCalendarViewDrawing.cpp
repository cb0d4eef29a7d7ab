#include "MonthCalendarView.h"

#include "MonthCalendarController.h"
#include "MonthCalendarStyle.h"

#include "Core/dates/DateAdditions.h"
#include "platform/appkit/layers/LayerImageEffects.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace {

bool isSameDay(const QDateTime& a, const QDateTime& b)
{
    return a.isValid() && b.isValid() && a.date() == b.date();
}

// A day cell drawn last, over the grid lines.
struct RememberedCell {
    QRectF rect;
    int dayOfMonth = 0;
};

void drawNumber(QPainter& painter, const RememberedCell& cell, const CalendarTextAttributes& attributes)
{
    const MonthCalendarStyle& style = MonthCalendarStyle::shared();
    // Centred by the size measured once with the regular font, bold numbers too.
    const QSizeF size = style.dayNumberSizes.value(cell.dayOfMonth);
    const QPointF origin(cell.rect.x() + cell.rect.width() / 2 - size.width() / 2,
                         cell.rect.y() + cell.rect.height() / 2 - size.height() / 2 - 1);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    attributes.draw(painter, style.dayNumberStrings.value(cell.dayOfMonth), QRectF(origin, size));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

// The shadow of everything around the cell, falling into it from above: the cell looks pressed in.
void drawInnerShadow(QPainter& painter, const QRectF& cell, const QColor& colour)
{
    const double blurRadius = cell.height() / 5;
    const double offset = cell.height() / 14;
    const int margin = int(std::ceil(blurRadius * 2 + offset)) + 2;
    const QRect area = cell.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage surround(area.size(), QImage::Format_ARGB32_Premultiplied);
    surround.fill(Qt::red);
    {
        // The surround keeps one point clear of the cell.
        QPainter cut(&surround);
        cut.setCompositionMode(QPainter::CompositionMode_Clear);
        cut.fillRect(cell.translated(-area.topLeft()).adjusted(-1, -1, 1, 1), Qt::transparent);
    }
    const QImage shadow = appkit::layereffects::shadowOf(surround, colour, blurRadius / 2);
    painter.save();
    painter.setClipRect(cell);
    painter.drawImage(QPointF(area.topLeft()) + QPointF(0, offset), shadow);
    painter.restore();
}

} // namespace

void MonthCalendarView::drawCalendar(QPainter& painter) const
{
    const MonthCalendarStyle& style = MonthCalendarStyle::shared();
    const double w = width();
    const double h = height();

    const QRectF header(0, 0, w, h - m_allDaysRect.height());
    painter.fillRect(header, style.titleBackgroundGradient(header));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    style.titleDrawingAttributes.draw(painter, m_title, QRectF(m_titleStartPoint, m_titleSize));
    for (qsizetype i = 0; i < m_columnHeaderRects.size() && i < style.dayNames.size(); ++i) {
        const QRectF r = m_columnHeaderRects.at(i);
        const QSizeF s = style.dayNameSizes.at(i);
        const double x = r.x() + r.width() / 2 - s.width() / 2;
        style.dayNameDrawingAttributes.draw(painter, style.dayNames.at(i), QRectF(x, r.y(), r.x() + r.width() - x, r.height()));
    }
    painter.fillRect(m_allDaysRect, style.defaultDayBackgroundColor);

    const QDateTime selected = m_controller ? m_controller->day() : QDateTime();
    const QDateTime now = m_controller ? m_controller->clock().now() : DateAdditions::currentDiaryDate();
    const MonthCalendarMarks marks = m_controller ? m_controller->marks() : MonthCalendarMarks();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    std::optional<RememberedCell> selectedCell;
    std::optional<RememberedCell> todayCell;
    bool todayHasText = false;
    QDateTime date = m_firstDayOfFirstWeek;
    for (int row = 0; row < weekCount; ++row) {
        for (int column = 0; column < dayCountPerWeek; ++column, date = DateAdditions::dateByAddingYears(date, 0, 0, 1)) {
            if (!isInShownMonth(date))
                continue;
            const int n = DateAdditions::dayOfMonth(date);
            const RememberedCell cell{cellRect(row, column), n};
            DayCellState state;
            state.selected = isSameDay(selected, date);
            state.today = isSameDay(now, date);
            state.hasData = marks.hasData(n);
            state.hasText = marks.hasText(n);
            state.afterNow = date > now;
            if (state.today)
                todayHasText = state.hasText;
            if (state.selected)
                selectedCell = cell;
            else if (state.today)
                todayCell = cell;
            else
                drawNumber(painter, cell, style.numberAttributes(dayNumberStyle(state)));
        }
    }

    drawGrid(painter);

    if (selectedCell) {
        painter.fillRect(selectedCell->rect, style.selectedDayBackgroundColor);
        drawInnerShadow(painter, selectedCell->rect, Qt::black);
        drawNumber(painter, *selectedCell, style.selectedDayWithDataNumberDrawingAttributes);
    }
    if (todayCell) {
        painter.fillRect(todayCell->rect, style.currentDayBackgroundColor);
        drawInnerShadow(painter, todayCell->rect, QColor::fromRgbF(0, 0, 0, 0.5f));
        drawNumber(painter, *todayCell,
                   todayHasText ? style.currentDayWithTextNumberDrawingAttributes : style.currentDayWithDataNumberDrawingAttributes);
    }
    painter.restore();

    if (m_drawLeftRightArrows) {
        painter.drawImage(m_leftArrowRect, m_arrowImageLeft);
        painter.drawImage(m_rightArrowRect, m_arrowImageRight);
    }
}

void MonthCalendarView::drawGrid(QPainter& painter) const
{
    const MonthCalendarStyle& style = MonthCalendarStyle::shared();
    const QRectF grid = m_allDaysRect;
    // The last pixel row is the lowest line this view can show.
    const double lowest = height() - 1;
    auto horizontal = [&](double y) { painter.drawLine(QPointF(grid.left(), std::min(y, lowest)), QPointF(grid.right(), std::min(y, lowest))); };
    auto vertical = [&](double x) { painter.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom())); };
    auto rowY = [&](int i) { return grid.y() + double(float(i) * m_weekHeight); };
    auto columnX = [&](int j) { return grid.x() + double(float(j) * m_dayWidth); };

    painter.setPen(QPen(style.gridLightLineColor, 1));
    for (int i = 0; i < weekCount; ++i)
        horizontal(rowY(i) + 1);
    if (m_drawTopLine)
        horizontal(1);
    for (int j = 1; j < dayCountPerWeek; ++j)
        vertical(columnX(j) + 1);

    painter.setPen(QPen(style.gridDarkLineColor, 1));
    for (int i = 0; i < weekCount; ++i)
        horizontal(rowY(i));
    if (m_drawBottomLine)
        horizontal(rowY(weekCount));
    for (int j = 1; j < dayCountPerWeek; ++j)
        vertical(columnX(j));
}
