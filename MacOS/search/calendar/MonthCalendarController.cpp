#include "MonthCalendarController.h"

#include "MonthCalendarView.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/TextElement.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "platform/objectstore/Context.h"

#include <algorithm>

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

const Day* MonthCalendarController::dayOfMonthOf(const store::ManagedObject* object) const
{
    const auto* day = dynamic_cast<const Day*>(object);
    // A text entry made for a day that is itself still new does not change the day again: the
    // entry tells of it.
    if (const auto* textElement = dynamic_cast<const TextElement*>(object))
        day = textElement->day();
    if (!day)
        return nullptr;
    const QDateTime date = day->date();
    return date.isValid() && date >= m_firstDayOfMonth && date <= m_lastDayOfMonth ? day : nullptr;
}

bool MonthCalendarController::hasTextEntry(const Day* day)
{
    const QList<Element*> elements = const_cast<Day*>(day)->elements();
    return std::any_of(elements.cbegin(), elements.cend(),
                       [](const Element* element) { return dynamic_cast<const TextElement*>(element) && !element->isDeleted(); });
}

void MonthCalendarController::managedObjectContextObjectsDidChange(const store::ChangeSet& changes)
{
    // A new or removed text entry changes its day, which comes among the updated objects, or
    // comes itself. The marks of a day that changed are read from the context, which holds the
    // day and its elements as the store will once they are saved: reading the whole month
    // again would cost two queries at every switch of the page, which adds and removes the
    // empty elements of the day it shows.
    MonthCalendarMarks marks = m_marks;
    // Deleted objects first: a day deleted and made again for its date in one change ends marked.
    for (const QList<store::ManagedObject*>* objects : {&changes.deleted, &changes.inserted, &changes.updated}) {
        for (const store::ManagedObject* object : *objects) {
            const Day* day = dayOfMonthOf(object);
            if (!day)
                continue;
            const bool exists = !day->isDeleted();
            marks.setMarks(DateAdditions::dayOfMonth(day->date()), exists, exists && hasTextEntry(day));
        }
    }
    if (marks == m_marks)
        return;
    m_marks = marks;
    if (m_view)
        m_view->update();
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
