#include "MonthCalendarStyle.h"

#include "MonthCalendarView.h"

#include "Core/dates/DateAdditions.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <optional>

namespace {

constexpr int numberFontPixelSize = 13;
// What the platform gives the smallest controls.
constexpr int weekdayNameFontPixelSize = 9;

QFont systemFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// The face itself, not whatever the font configuration puts in for its name.
std::optional<QFont> exactFace(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return font;
}

CalendarTextAttributes attributes(const QFont& font, const QColor& colour, const QColor& shadowColour)
{
    return CalendarTextAttributes{font, colour, shadowColour};
}

QStringList weekdayNames(int firstWeekday)
{
    QDateTime date = DateAdditions::currentDiaryDate();
    while (DateAdditions::dayOfWeek(date) != firstWeekday)
        date = DateAdditions::dateByAddingYears(date, 0, 0, -1);
    const QLocale locale;
    QStringList names;
    for (int i = 0; i < MonthCalendarView::dayCountPerWeek; ++i) {
        names.append(locale.toString(date.date(), QStringLiteral("ddd")));
        date = DateAdditions::dateByAddingYears(date, 0, 0, 1);
    }
    return names;
}

} // namespace

void CalendarTextAttributes::draw(QPainter& painter, const QString& text, const QRectF& rect) const
{
    painter.setFont(font);
    if (shadowColour.isValid()) {
        painter.setPen(shadowColour);
        painter.drawText(rect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QSizeF CalendarTextAttributes::measure(const QString& text) const
{
    return QFontMetricsF(font).size(Qt::TextSingleLine, text);
}

DayNumberStyle dayNumberStyle(const DayCellState& state)
{
    if (state.selected)
        return DayNumberStyle::Selected;
    if (state.today)
        return state.hasText ? DayNumberStyle::CurrentWithText : DayNumberStyle::CurrentWithData;
    if (state.hasData)
        return state.hasText ? DayNumberStyle::WithTextWithData : DayNumberStyle::WithoutTextWithData;
    return state.afterNow ? DayNumberStyle::FutureWithoutData : DayNumberStyle::WithoutData;
}

const MonthCalendarStyle& MonthCalendarStyle::shared()
{
    static const MonthCalendarStyle style;
    return style;
}

MonthCalendarStyle::MonthCalendarStyle()
{
    selectedDayBackgroundColor = QColor(56, 114, 226);
    currentDayBackgroundColor = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    gridDarkLineColor = QColor::fromRgbF(0, 0, 0, 0.1f);
    gridLightLineColor = QColor::fromRgbF(1, 1, 1, 0.5f);
    defaultDayBackgroundColor = QColor(221, 227, 233);

    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // The platform's named greys: grey is half white, dark grey a third.
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    const QColor darkGrey = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);

    titleDrawingAttributes = attributes(QApplication::font(), black, white);
    dayNames = weekdayNames(MonthCalendarView::userFirstWeekday());
    for (int n = 0; n < 40; ++n)
        dayNumberStrings.append(QString::number(n));

    const QFont regular = exactFace(QStringLiteral("Helvetica"), numberFontPixelSize).value_or(systemFont(numberFontPixelSize));
    // The bold face of the same family, also where Helvetica is missing, so that days with data
    // stand out from those without.
    QFont bold = regular;
    bold.setBold(true);
    dayWithoutDataNumberDrawingAttributes = attributes(regular, grey, white);
    dayFutureWithoutDataNumberDrawingAttributes = attributes(regular, grey, white);
    dayWithTextWithDataNumberDrawingAttributes = attributes(bold, black, white);
    dayWithoutTextWithDataNumberDrawingAttributes = attributes(bold, darkGrey, white);
    selectedDayWithDataNumberDrawingAttributes = attributes(bold, white, black);
    currentDayWithDataNumberDrawingAttributes = attributes(bold, darkGrey, white);
    currentDayWithTextNumberDrawingAttributes = attributes(bold, black, white);
    for (const QString& number : std::as_const(dayNumberStrings))
        dayNumberSizes.append(dayWithoutDataNumberDrawingAttributes.measure(number));

    dayNameDrawingAttributes = attributes(systemFont(weekdayNameFontPixelSize), black, white);
    for (const QString& name : std::as_const(dayNames))
        dayNameSizes.append(dayNameDrawingAttributes.measure(name));
}

const CalendarTextAttributes& MonthCalendarStyle::numberAttributes(DayNumberStyle style) const
{
    switch (style) {
    case DayNumberStyle::WithoutData:
        return dayWithoutDataNumberDrawingAttributes;
    case DayNumberStyle::FutureWithoutData:
        return dayFutureWithoutDataNumberDrawingAttributes;
    case DayNumberStyle::WithTextWithData:
        return dayWithTextWithDataNumberDrawingAttributes;
    case DayNumberStyle::WithoutTextWithData:
        return dayWithoutTextWithDataNumberDrawingAttributes;
    case DayNumberStyle::Selected:
        return selectedDayWithDataNumberDrawingAttributes;
    case DayNumberStyle::CurrentWithData:
        return currentDayWithDataNumberDrawingAttributes;
    case DayNumberStyle::CurrentWithText:
        return currentDayWithTextNumberDrawingAttributes;
    }
    return dayWithoutDataNumberDrawingAttributes;
}

QLinearGradient MonthCalendarStyle::titleBackgroundGradient(const QRectF& rect) const
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, defaultDayBackgroundColor);
    return gradient;
}
