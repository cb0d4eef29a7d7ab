#pragma once

#include "MonthCalendarController.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class ConfigurationNode;
class Diary;

// The column of month calendars at the top of the sidebar: the focused month at the bottom and
// one month earlier in each calendar above, as many as the view's height holds plus one that
// lies partly outside. The arrows of the topmost whole calendar move the whole column by a
// month; the focused month is kept in the settings. The column has one selected day: a day
// clicked in any calendar, or one set from outside, shown in the calendar of its month.
//
// The sidebar shows the view, follows selectedDayChanged, calls setSelectedDay and then
// bringSelectedMonthInView when a day is chosen elsewhere, and snaps the view's height to whole
// calendars with heightFittingCalendars.
class SelectionCalendarFlowViewController : public appkit::ViewController, public MonthCalendarDelegate, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("SelectionCalendarFlowViewController");
    static inline const QString monthKey = QStringLiteral("Month");
    static constexpr double calendarHeight = 160;

    explicit SelectionCalendarFlowViewController(Diary* diary, QObject* parent = nullptr);
    ~SelectionCalendarFlowViewController() override;

    Diary* diary() const { return m_diary; }

    // The selected day at 00:00; invalid while none is.
    const QDateTime& selectedDay() const { return m_selectedDay; }
    // Takes the day of the date, or none (an invalid date); the day already selected changes
    // nothing.
    void setSelectedDay(const QDateTime& date);
    // Day 1 of the month the bottom calendar shows.
    const QDateTime& focusedMonth() const { return m_focusedMonth; }
    // Shows the selected day's month at the bottom, the months before it above.
    void bringSelectedMonthInView();

    // The nearest height of whole calendars.
    static double heightFittingCalendars(double height);

    // Index 0 is the bottom calendar.
    const QList<MonthCalendarController*>& monthCalendarControllers() const { return m_monthCalendarControllers; }
    void layoutMonthCalendars();
    void updateMonthCalenderSelections();

    // The arrows of the topmost whole calendar.
    void monthCalendarLeftArrowClicked(MonthCalendarController* calendar) override;
    void monthCalendarRightArrowClicked(MonthCalendarController* calendar) override;

    // Where the calendars take "today" from; the system clock unless a test sets one.
    void setClock(DiaryClock clock);

    void dispose() override;

Q_SIGNALS:
    void selectedDayChanged(const QDateTime& day);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void calendarDayChanged(const QDateTime& day);
    MonthCalendarController* makeCalendar(const QDateTime& month);
    // The month of the calendar at the index, counted from the bottom.
    QDateTime monthOfCalendar(qsizetype index) const;
    void updateDrawingOptions();
    void moveFocusedMonth(const QDateTime& month);
    void endCalendar(MonthCalendarController* calendar);
    void endAllCalendars();
    void placeCalendars();

    Diary* m_diary;
    std::unique_ptr<ConfigurationNode> m_configuration;
    QList<MonthCalendarController*> m_monthCalendarControllers;
    QDateTime m_selectedDay;
    QDateTime m_focusedMonth;
    DiaryClock m_clock;
    QPointer<QWidget> m_view;
    bool m_awaked = false;
};
