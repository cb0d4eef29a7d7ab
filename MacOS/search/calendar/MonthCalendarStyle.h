#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// How one kind of text of the calendar looks: a font, a colour and a hard shadow one point below.
struct CalendarTextAttributes {
    QFont font;
    QColor colour;
    QColor shadowColour;

    // Draws the text from the top left corner of the rectangle, which holds the size measured
    // before: drawing measures nothing.
    void draw(QPainter& painter, const QString& text, const QRectF& rect) const;
    QSizeF measure(const QString& text) const;
};

// How a day's number is drawn, by what the day holds and where it stands.
enum class DayNumberStyle {
    WithoutData,
    FutureWithoutData,
    WithTextWithData,
    WithoutTextWithData,
    Selected,
    CurrentWithData,
    CurrentWithText,
};

struct DayCellState {
    bool selected = false;
    bool today = false;
    bool hasData = false;
    bool hasText = false;
    bool afterNow = false;
};

// A selected day is drawn as selected even when it is today.
DayNumberStyle dayNumberStyle(const DayCellState& state);

// The colours, fonts and measured texts of every month calendar, made once per process.
class MonthCalendarStyle {
public:
    static const MonthCalendarStyle& shared();

    QColor selectedDayBackgroundColor;
    QColor currentDayBackgroundColor;
    QColor gridDarkLineColor;
    QColor gridLightLineColor;
    QColor defaultDayBackgroundColor;

    CalendarTextAttributes titleDrawingAttributes;
    CalendarTextAttributes dayNameDrawingAttributes;
    CalendarTextAttributes dayWithoutDataNumberDrawingAttributes;
    CalendarTextAttributes dayFutureWithoutDataNumberDrawingAttributes;
    CalendarTextAttributes dayWithTextWithDataNumberDrawingAttributes;
    CalendarTextAttributes dayWithoutTextWithDataNumberDrawingAttributes;
    CalendarTextAttributes selectedDayWithDataNumberDrawingAttributes;
    CalendarTextAttributes currentDayWithDataNumberDrawingAttributes;
    CalendarTextAttributes currentDayWithTextNumberDrawingAttributes;

    // Abbreviated weekday names from the user's first weekday on, and their sizes.
    QStringList dayNames;
    QList<QSizeF> dayNameSizes;
    // "0" to "39" by day of month, measured with the regular number font.
    QStringList dayNumberStrings;
    QList<QSizeF> dayNumberSizes;

    const CalendarTextAttributes& numberAttributes(DayNumberStyle style) const;
    // White at the top to the grid's ground at the bottom of the rectangle.
    QLinearGradient titleBackgroundGradient(const QRectF& rect) const;

private:
    MonthCalendarStyle();
};
