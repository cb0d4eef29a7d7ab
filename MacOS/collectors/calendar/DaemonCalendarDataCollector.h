#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"
#include "MacOS/collectors/query/QueryController.h"

#include "Core/dates/DiaryClock.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

#include "MacOS/collectors/days/CurrentDayDetector.h"

class CalendarEventWriter;
class CalendarModificationQuery;
class CalendarOccurrenceQuery;
class CalendarReader;

// The collector of the calendar element: each day's calendar element holds the events of the
// user's calendars that touch the day, one stored event per event and day. Two queries tell it
// which events to read again: the calendar files written since its last run, and the
// occurrences of each new day. An event is read again whole from the calendars, from the
// occurrence that was reported on; events deleted from the calendars leave every day.
//
// The calendars are read on a thread of the collector's own; the main thread only writes, a few
// stored events per transaction with the event loop between, however large a calendar or an
// event is. One batch is worked on at a time.
class DaemonCalendarDataCollector : public DaemonDataCollector, public QueryControllerDelegate {
    Q_OBJECT
public:
    static inline const QString modificationReachedDateKey = QStringLiteral("QUERY_MODIFICATION_REACHED_DATE");
    static inline const QString occurrenceReachedDateKey = QStringLiteral("REACHED_QUERY_OCCURRENCE_DATE");
    // The older name of the occurrence position, taken over once.
    static inline const QString olderOccurrenceReachedDateKey = QStringLiteral("ReachedDate");
    // A first start collects the occurrences of this many days back.
    static constexpr int firstStartDays = 14;

    Q_INVOKABLE explicit DaemonCalendarDataCollector(QObject* parent = nullptr);
    ~DaemonCalendarDataCollector() override;

    // Set before start: the present moment, the detector of the new day and how quickly
    // changes of the calendar files are seen (tests set their own).
    void setClock(DiaryClock clock) { m_clock = std::move(clock); }
    void setDayDetector(CurrentDayDetector* detector) { m_dayDetector = detector; }
    void setWatchLatency(std::chrono::milliseconds latency) { m_watchLatency = latency; }

    void start() override;
    void stop() override;

    QueryController* modificationQueryController() const { return m_modificationQueryController.get(); }
    QueryController* occurrenceQueryController() const { return m_occurrenceQueryController.get(); }

    bool queryControllerFetchedItems(QueryController& controller, const QVariantList& items) override;
    void queryControllerReachedDate(QueryController& controller, const QDateTime& date) override;
    std::optional<QDateTime> reachedDateOfQueryController(QueryController& controller) override;

    // The calendars lost these events: they leave every day.
    void calendarEventsChangedExternally(const QStringList& deletedUIDs);

private:
    QDateTime modificationStartPosition();
    QDateTime occurrenceStartPosition();
    bool isOwnController(const QueryController& controller) const;

    DiaryClock m_clock;
    QPointer<CurrentDayDetector> m_dayDetector;
    std::optional<std::chrono::milliseconds> m_watchLatency;
    std::unique_ptr<CalendarModificationQuery> m_modificationQuery;
    std::unique_ptr<QueryController> m_modificationQueryController;
    std::unique_ptr<CalendarOccurrenceQuery> m_occurrenceQuery;
    std::unique_ptr<QueryController> m_occurrenceQueryController;
    std::unique_ptr<CalendarReader> m_calendarStore;

    // The batch being worked on: read first, then written part by part.
    struct Batch {
        QueryController* controller = nullptr;
        QVariantList items;
        quint64 number = 0;
        std::shared_ptr<CalendarEventWriter> writer;
    };
    void startBatch(QueryController& controller, const QVariantList& items);
    bool writeBatchPart(QueryController& controller);
    void finishBatch();
    std::optional<Batch> m_batch;
    quint64 m_batchNumber = 0;
    // Controllers whose batches wait for the one being worked on.
    QList<QueryController*> m_waitingControllers;

    void deletePendingEvents();
    // Events deleted from the calendars that are still to leave the diary, in the order told.
    QStringList m_pendingDeletions;
    QSet<QString> m_pendingDeletionSet;
    QTimer m_deletionTimer;
    QTimer m_deletionRetryTimer;
};
