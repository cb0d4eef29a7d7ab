#include "CalendarOccurrenceQuery.h"

#include "MacOS/collectors/days/CurrentDayDetector.h"

#include "Core/dates/DateAdditions.h"
#include "platform/sources/CalendarStore.h"

#include <QSet>

#include <algorithm>

CalendarOccurrenceQuery::CalendarOccurrenceQuery(DiaryClock clock, CurrentDayDetector* detector, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_detector(detector ? detector : &CurrentDayDetector::sharedDetector())
    , m_fetchThread(RunLoopThread::threadWithRunLoop())
{
    m_delivery.open();
}

CalendarOccurrenceQuery::~CalendarOccurrenceQuery()
{
    dispose();
}

void CalendarOccurrenceQuery::startFromDate(const QDateTime& date)
{
    stopWaitingForNextDay();
    m_fromDate = date;
    check();
}

void CalendarOccurrenceQuery::resume()
{
    check();
}

void CalendarOccurrenceQuery::stop()
{
    m_fromDate = QDateTime();
    // A fetch under way is given up: its result is dropped when it arrives.
    ++m_fetchNumber;
    m_fetching = false;
    stopWaitingForNextDay();
}

void CalendarOccurrenceQuery::dispose()
{
    stop();
    m_delivery.close();
    if (m_fetchThread) {
        m_fetchThread->stopLoop();
        m_fetchThread.reset();
    }
}

void CalendarOccurrenceQuery::stopWaitingForNextDay()
{
    if (m_dayObservation)
        disconnect(m_dayObservation);
    m_dayObservation = {};
}

void CalendarOccurrenceQuery::check()
{
    if (!m_fromDate.isValid() || m_fetching || m_dayObservation)
        return;
    const QDateTime tomorrow = m_clock.tomorrow();
    if (m_fromDate >= tomorrow) {
        if (!m_detector)
            return;
        m_dayObservation = connect(m_detector, &CurrentDayDetector::currentDayChanged, this, [this] {
            stopWaitingForNextDay();
            check();
        });
        return;
    }
    if (!m_fetchThread)
        return;
    m_fetching = true;
    const quint64 fetch = ++m_fetchNumber;
    const QDateTime from = m_fromDate;
    m_fetchThread->perform([this, fetch, from, tomorrow] {
        const QVariantList items = fetchEvents(from, tomorrow);
        m_delivery.deliver([this, fetch, items, tomorrow] { didFetchEvents(fetch, items, tomorrow); });
    });
}

QVariantList CalendarOccurrenceQuery::fetchEvents(const QDateTime& from, const QDateTime& to)
{
    namespace CalendarStore = sources::CalendarStore;
    const QList<sources::CalendarEventOccurrence> occurrences = CalendarStore::eventsWithPredicate(
        CalendarStore::eventPredicate(DateAdditions::systemDate(from), DateAdditions::systemDate(to), CalendarStore::calendars()));
    QVariantList items;
    QSet<QString> seen;
    for (const sources::CalendarEventOccurrence& occurrence : occurrences) {
        if (seen.contains(occurrence.uid))
            continue;
        seen.insert(occurrence.uid);
        // An occurrence that began before the window is read again from the window on: what
        // the days before hold of it stays, rather than every day since it began being written
        // again at every new day.
        const QDateTime date = std::max(occurrence.isAllDay ? occurrence.startDate : DateAdditions::diaryDate(occurrence.startDate), from);
        items.append(QVariantMap{{idKey, occurrence.uid}, {occurrenceDateKey, date}});
    }
    return items;
}

void CalendarOccurrenceQuery::didFetchEvents(quint64 fetch, const QVariantList& items, const QDateTime& to)
{
    if (fetch != m_fetchNumber || !m_fetching) {
        error(QStringLiteral("received result too late"));
        return;
    }
    m_fetching = false;
    m_fromDate = to;
    if (m_delegate)
        m_delegate->queryFoundItems(*this, items, to);
}
