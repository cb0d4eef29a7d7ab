#pragma once

#include "MonthCalendarMarks.h"

#include "Core/dates/DiaryClock.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/FetchRequest.h"

#include <QDateTime>
#include <QPointer>

class Day;
class Diary;
class MonthCalendarController;
class MonthCalendarView;

namespace store {
class Context;
}

// Whom a calendar tells that one of its month arrows was clicked. A calendar without one treats
// the click as a click on the day grid.
class MonthCalendarDelegate {
public:
    virtual ~MonthCalendarDelegate() = default;
    virtual void monthCalendarLeftArrowClicked(MonthCalendarController* calendar) = 0;
    virtual void monthCalendarRightArrowClicked(MonthCalendarController* calendar) = 0;
};

// One month of the diary as a calendar: which of its days exist in the store and which have a
// text entry, kept in step with every change of the store's context, and the day the user
// selected in it. A controller shows one month for its whole life.
class MonthCalendarController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    // Any moment of the month will do.
    MonthCalendarController(Diary* diary, const QDateTime& month, QObject* parent = nullptr);
    ~MonthCalendarController() override;

    Diary* diary() const { return m_diary; }
    const QDateTime& month() const { return m_month; }
    const QDateTime& firstDayOfMonth() const { return m_firstDayOfMonth; }
    const QDateTime& lastDayOfMonth() const { return m_lastDayOfMonth; }

    // The selected day at 00:00; invalid while none is.
    const QDateTime& day() const { return m_day; }
    // The same value again changes nothing; any other is announced.
    void setDay(const QDateTime& day);

    MonthCalendarDelegate* delegate() const { return m_delegate; }
    void setDelegate(MonthCalendarDelegate* delegate) { m_delegate = delegate; }

    // Drawing options, kept by the view.
    bool drawBottomLine();
    void setDrawBottomLine(bool draw);
    bool drawTopLine();
    void setDrawTopLine(bool draw);
    bool drawLeftRightArrows();
    void setDrawLeftRightArrows(bool draw);

    // Where "today" comes from; the system clock unless a test sets one.
    const DiaryClock& clock() const { return m_clock; }
    void setClock(DiaryClock clock);

    MonthCalendarView* calendarView();
    const MonthCalendarMarks& marks() const { return m_marks; }
    // How many times the marks were read from the store.
    int reloadCount() const { return m_reloadCount; }

    // Reads the marks of the month again; a failed read keeps the marks shown.
    void databaseDidChange();
    // Follows the days of the month that the context's changes touch.
    void managedObjectContextObjectsDidChange(const store::ChangeSet& changes);

    // The plain text of the day's text entry; null when the day, its entry or its text is
    // missing or empty. Nothing is made.
    QString toolTipForDate(const QDateTime& date) const;

    void dispose() override;

Q_SIGNALS:
    void dayChanged(const QDateTime& day);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    // The day of the month that the object is, or whose text entry it is; none otherwise.
    const Day* dayOfMonthOf(const store::ManagedObject* object) const;
    // Whether the day holds a text entry that is not deleted.
    static bool hasTextEntry(const Day* day);

    Diary* m_diary;
    store::Context* m_context;
    QDateTime m_month;
    QDateTime m_firstDayOfMonth;
    QDateTime m_lastDayOfMonth;
    QDateTime m_day;
    store::FetchRequest m_dayFetchRequest;
    store::FetchRequest m_textElementFetchRequest;
    MonthCalendarMarks m_marks;
    MonthCalendarDelegate* m_delegate = nullptr;
    DiaryClock m_clock;
    QPointer<MonthCalendarView> m_view;
    QMetaObject::Connection m_contextObservation;
    QMetaObject::Connection m_currentDayObservation;
    int m_reloadCount = 0;
    bool m_awaked = false;
};
