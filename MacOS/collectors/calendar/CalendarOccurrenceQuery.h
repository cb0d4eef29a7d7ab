#pragma once

#include "MacOS/collectors/query/Query.h"

#include "Core/dates/DiaryClock.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/threads/DeliveryChannel.h"
#include "Core/threads/RunLoopThread.h"
#include "platform/foundation/Disposable.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>

class CurrentDayDetector;

// Asks the calendars for the occurrences from its position up to tomorrow, once, and again
// each time a new day begins: it reports the first occurrence of each event in that window,
// {"ID": uid, "OccurrenceDate": diary date}, with tomorrow as the position. An occurrence that
// began before the window is reported at the window's start. The calendars are
// read on a thread of the query's own; the rest happens on the thread that started it.
class CalendarOccurrenceQuery : public QObject, public LoggingAdditions, public Query, public foundation::Disposable {
    Q_OBJECT
public:
    static inline const QString idKey = QStringLiteral("ID");
    static inline const QString occurrenceDateKey = QStringLiteral("OccurrenceDate");

    // Without a detector the process's shared one tells of the new day.
    explicit CalendarOccurrenceQuery(DiaryClock clock = {}, CurrentDayDetector* detector = nullptr, QObject* parent = nullptr);
    ~CalendarOccurrenceQuery() override;

    void setDelegate(QueryDelegate* delegate) override { m_delegate = delegate; }
    QueryDelegate* delegate() const override { return m_delegate; }
    void startFromDate(const QDateTime& date) override;
    void resume() override;
    void stop() override;
    void dispose() override;

    bool isFetching() const { return m_fetching; }
    bool isWaitingForNextDay() const { return bool(m_dayObservation); }

    // Fetches when the position lies before tomorrow, otherwise waits for the next day.
    void check();

private:
    static QVariantList fetchEvents(const QDateTime& from, const QDateTime& to);
    void didFetchEvents(quint64 fetch, const QVariantList& items, const QDateTime& to);
    void stopWaitingForNextDay();

    QueryDelegate* m_delegate = nullptr;
    DiaryClock m_clock;
    QPointer<CurrentDayDetector> m_detector;
    QMetaObject::Connection m_dayObservation;
    QDateTime m_fromDate;
    // Numbers the fetches, so that the result of one given up is known when it arrives.
    quint64 m_fetchNumber = 0;
    bool m_fetching = false;
    DeliveryChannel m_delivery;
    std::shared_ptr<RunLoopThread> m_fetchThread;
};
