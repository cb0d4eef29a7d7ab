#include "MonthCalendarController.h"

#include "MonthCalendarView.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "platform/objectstore/Context.h"

MonthCalendarController::MonthCalendarController(Diary* diary, const QDateTime& month, QObject* parent)
    : appkit::ViewController(parent)
    , m_diary(diary)
    , m_context(diary ? diary->managedObjectContext() : nullptr)
    , m_month(month)
    , m_firstDayOfMonth(DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(month), DateAdditions::monthOfYear(month), 1))
    , m_lastDayOfMonth(DateAdditions::dateByAddingYears(m_firstDayOfMonth, 0, 1, -1))
{
    setNibName(QStringLiteral("MonthCalendar"));
}

MonthCalendarController::~MonthCalendarController() = default;

QWidget* MonthCalendarController::loadView()
{
    m_view = new MonthCalendarView(this);
    return m_view;
}

MonthCalendarView* MonthCalendarController::calendarView()
{
    view();
    return m_view;
}

void MonthCalendarController::viewDidLoad()
{
    if (m_context) {
        m_contextObservation = connect(m_context, &store::Context::objectsDidChange, this,
                                       &MonthCalendarController::managedObjectContextObjectsDidChange);
        m_dayFetchRequest.entity = Day::entityDescription(m_context);
        m_dayFetchRequest.includesSubentities = false;
        m_dayFetchRequest.predicate = store::Predicate::withFormat(QStringLiteral("diary=%@ AND date>=%@ AND date<=%@"), m_diary,
                                                                   m_firstDayOfMonth, m_lastDayOfMonth);
        m_textElementFetchRequest.entity = TextElement::entityDescription(m_context);
        m_textElementFetchRequest.includesSubentities = false;
    }
    m_currentDayObservation = connect(&CurrentDayDetector::sharedDetector(), &CurrentDayDetector::currentDayChanged, this, [this] {
        if (m_view)
            m_view->update();
    });
    databaseDidChange();
    m_awaked = true;
}

void MonthCalendarController::setDay(const QDateTime& day)
{
    if (day == m_day || (!day.isValid() && !m_day.isValid()))
        return;
    m_day = day;
    if (m_view)
        m_view->update();
    Q_EMIT dayChanged(m_day);
}

bool MonthCalendarController::drawBottomLine()
{
    return calendarView()->drawBottomLine();
}

void MonthCalendarController::setDrawBottomLine(bool draw)
{
    calendarView()->setDrawBottomLine(draw);
}

bool MonthCalendarController::drawTopLine()
{
    return calendarView()->drawTopLine();
}

void MonthCalendarController::setDrawTopLine(bool draw)
{
    calendarView()->setDrawTopLine(draw);
}

bool MonthCalendarController::drawLeftRightArrows()
{
    return calendarView()->drawLeftRightArrows();
}

void MonthCalendarController::setDrawLeftRightArrows(bool draw)
{
    calendarView()->setDrawLeftRightArrows(draw);
}

void MonthCalendarController::setClock(DiaryClock clock)
{
    m_clock = std::move(clock);
    if (m_view)
        m_view->update();
}

void MonthCalendarController::databaseDidChange()
{
    if (!m_context || !m_dayFetchRequest.entity)
        return;
    ++m_reloadCount;
    foundation::Error fetchError;
    const std::optional<QList<store::ManagedObject*>> days = m_context->execute(m_dayFetchRequest, &fetchError);
    if (!days) {
        error(QStringLiteral("unable to fetch days: %@"), fetchError.description());
        return;
    }
    MonthCalendarMarks marks;
    for (store::ManagedObject* object : *days)
        marks.markData(DateAdditions::dayOfMonth(static_cast<Day*>(object)->date()));

    // All text entries of the month in one query, by the days just read.
    m_textElementFetchRequest.predicate = store::Predicate::withFormat(QStringLiteral("day IN %@"), *days);
    const std::optional<QList<store::ManagedObject*>> textElements = m_context->execute(m_textElementFetchRequest, &fetchError);
    if (!textElements) {
        error(QStringLiteral("unable to fetch text elements: %@"), fetchError.description());
        return;
    }
    for (store::ManagedObject* object : *textElements) {
        if (Day* day = static_cast<TextElement*>(object)->day())
            marks.markText(DateAdditions::dayOfMonth(day->date()));
    }
    m_marks = marks;
    if (m_view)
        m_view->update();
}

bool MonthCalendarController::isDayOfMonth(const store::ManagedObject* object) const
{
    const auto* day = dynamic_cast<const Day*>(object);
    // A text entry made for a day that is itself still new does not change the day again: the
    // entry tells of it.
    if (const auto* textElement = dynamic_cast<const TextElement*>(object))
        day = textElement->day();
    if (!day)
        return false;
    const QDateTime date = day->date();
    return date.isValid() && date >= m_firstDayOfMonth && date <= m_lastDayOfMonth;
}

void MonthCalendarController::managedObjectContextObjectsDidChange(const store::ChangeSet& changes)
{
    // A new or removed text entry changes its day, which comes among the updated objects, or
    // comes itself.
    for (const QList<store::ManagedObject*>* objects : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const store::ManagedObject* object : *objects) {
            if (isDayOfMonth(object)) {
                databaseDidChange();
                return;
            }
        }
    }
}

QString MonthCalendarController::toolTipForDate(const QDateTime& date) const
{
    if (!m_diary)
        return {};
    Day* day = m_diary->dayWithDate(date, false);
    if (!day)
        return {};
    TextElement* textElement = day->textElementOnlyIfExists(true);
    if (!textElement)
        return {};
    const QString text = textElement->text().string();
    return text.isEmpty() ? QString() : text;
}

void MonthCalendarController::dispose()
{
    if (!m_awaked)
        return;
    disconnect(m_currentDayObservation);
    disconnect(m_contextObservation);
}
