#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class Diary;
class QWidget;

// The month calendars in the sidebar's upper pane as the sidebar uses them: one selected day
// (at 00:00, or none) that the user or the sidebar changes, and the month of that day brought
// into view.
class SidebarCalendarFlow {
public:
    virtual ~SidebarCalendarFlow() = default;

    virtual QWidget* view() = 0;
    virtual QDateTime selectedDay() const = 0;
    // A day equal to the selected one changes nothing and is not announced.
    virtual void setSelectedDay(const QDateTime& day) = 0;
    virtual void bringSelectedMonthInView() = 0;
    // Called after each change of the selected day.
    virtual void setSelectedDayHandler(std::function<void()> handler) = 0;
    // Ends its observations; the flow is not used afterwards.
    virtual void dispose() = 0;

    // The flow of the program for the diary.
    static std::unique_ptr<SidebarCalendarFlow> make(Diary* diary);
};
