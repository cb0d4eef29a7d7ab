#include "DaemonCalendarDataCollector.h"

#include "CalendarEventWriter.h"
#include "CalendarModificationQuery.h"
#include "CalendarOccurrenceQuery.h"
#include "CalendarReader.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"

DaemonCalendarDataCollector::DaemonCalendarDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
    m_deletionRetryTimer.setSingleShot(true);
    m_deletionRetryTimer.setInterval(QueryBatches::defaultRetryInterval);
    connect(&m_deletionRetryTimer, &QTimer::timeout, this, &DaemonCalendarDataCollector::deletePendingEvents);
    m_deletionTimer.setSingleShot(true);
    m_deletionTimer.setInterval(0);
    connect(&m_deletionTimer, &QTimer::timeout, this, &DaemonCalendarDataCollector::deletePendingEvents);
}

DaemonCalendarDataCollector::~DaemonCalendarDataCollector()
{
    if (isStarted())
        stop();
}

void DaemonCalendarDataCollector::start()
{
    DaemonDataCollector::start();
    m_modificationQuery = std::make_unique<CalendarModificationQuery>();
    if (m_watchLatency) {
        m_modificationQuery->setWatchLatency(*m_watchLatency);
        m_modificationQuery->setRescanInterval(*m_watchLatency * 20);
    }
    m_modificationQueryController = QueryController::make(m_modificationQuery.get(), this);
    m_occurrenceQuery = std::make_unique<CalendarOccurrenceQuery>(m_clock, m_dayDetector);
    m_occurrenceQueryController = QueryController::make(m_occurrenceQuery.get(), this);
    m_modificationQueryController->start();
    m_occurrenceQueryController->start();

    m_calendarStore = std::make_unique<CalendarReader>();
    if (m_watchLatency)
        m_calendarStore->setWatchLatency(*m_watchLatency);
    connect(m_calendarStore.get(), &CalendarReader::eventsChangedExternally, this, &DaemonCalendarDataCollector::calendarEventsChangedExternally);
    m_calendarStore->start();
}

void DaemonCalendarDataCollector::stop()
{
    m_deletionRetryTimer.stop();
    m_deletionTimer.stop();
    if (m_calendarStore) {
        m_calendarStore->disconnect(this);
        // What is being read is cut short.
        m_calendarStore->stop();
        m_calendarStore.reset();
    }
    m_batch.reset();
    m_waitingControllers.clear();
    if (m_modificationQueryController)
        m_modificationQueryController->stop();
    if (m_occurrenceQueryController)
        m_occurrenceQueryController->stop();
    DisposeCenter& center = DisposeCenter::sharedCenter();
    center.disposeRef(&m_modificationQueryController);
    center.disposeRef(&m_modificationQuery);
    center.disposeRef(&m_occurrenceQueryController);
    center.disposeRef(&m_occurrenceQuery);
    DaemonDataCollector::stop();
}

bool DaemonCalendarDataCollector::isOwnController(const QueryController& controller) const
{
    return &controller == m_modificationQueryController.get() || &controller == m_occurrenceQueryController.get();
}

std::optional<QDateTime> DaemonCalendarDataCollector::reachedDateOfQueryController(QueryController& controller)
{
    if (&controller == m_modificationQueryController.get())
        return modificationStartPosition();
    if (&controller == m_occurrenceQueryController.get())
        return occurrenceStartPosition();
    return std::nullopt;
}

QDateTime DaemonCalendarDataCollector::modificationStartPosition()
{
    // The file query looks at modification times, which are real moments.
    const QDateTime now = m_clock.moment();
    ConfigurationNode* node = configuration();
    const QVariant stored = node ? node->value(modificationReachedDateKey) : QVariant();
    if (stored.metaType().id() != QMetaType::QDateTime || !stored.toDateTime().isValid()) {
        // A first start does not look at files written before it.
        if (node)
            node->setValue(now, modificationReachedDateKey);
        return now;
    }
    // Later than now after the clock was set back: now, for this run.
    return std::min(stored.toDateTime(), now);
}

QDateTime DaemonCalendarDataCollector::occurrenceStartPosition()
{
    ConfigurationNode* node = configuration();
    QVariant stored = node ? node->value(occurrenceReachedDateKey) : QVariant();
    if (stored.metaType().id() != QMetaType::QDateTime && node) {
        const QVariant older = node->value(olderOccurrenceReachedDateKey);
        if (older.metaType().id() == QMetaType::QDateTime) {
            node->setValue(older, occurrenceReachedDateKey);
            stored = older;
        }
    }
    if (stored.metaType().id() != QMetaType::QDateTime || !stored.toDateTime().isValid()) {
        const QDateTime start = DateAdditions::dateByAddingYears(m_clock.now(), 0, 0, -firstStartDays);
        if (node)
            node->setValue(start, occurrenceReachedDateKey);
        return start;
    }
    // Tomorrow is where a run that is up to date stands; anything later means the clock was
    // set back since, and the days from now on are read again.
    const QDateTime position = stored.toDateTime();
    return position > m_clock.tomorrow() ? m_clock.now() : position;
}

void DaemonCalendarDataCollector::queryControllerReachedDate(QueryController& controller, const QDateTime& date)
{
    if (!configuration())
        return;
    if (&controller == m_modificationQueryController.get())
        configuration()->setValue(date, modificationReachedDateKey);
    else if (&controller == m_occurrenceQueryController.get())
        configuration()->setValue(date, occurrenceReachedDateKey);
}

bool DaemonCalendarDataCollector::queryControllerFetchedItems(QueryController& controller, const QVariantList& items)
{
    if (items.isEmpty() || !isOwnController(controller))
        return true;
    if (m_batch && !m_batch->controller->isStarted())
        finishBatch();
    if (m_batch && m_batch->controller == &controller && m_batch->items != items)
        m_batch.reset();
    if (m_batch && m_batch->controller != &controller) {
        // The other query's batch comes first: two reports of one event must not interleave.
        if (!m_waitingControllers.contains(&controller))
            m_waitingControllers << &controller;
        controller.holdBatch();
        return true;
    }
    if (!m_batch) {
        startBatch(controller, items);
        controller.holdBatch();
        return true;
    }
    return writeBatchPart(controller);
}

void DaemonCalendarDataCollector::startBatch(QueryController& controller, const QVariantList& items)
{
    const quint64 number = ++m_batchNumber;
    m_batch = Batch{&controller, items, number, nullptr};
    m_calendarStore->read(CalendarItem::reduced(items), m_clock.tomorrow(), [this, number](const QList<CalendarEventRead>& events) {
        if (!m_batch || m_batch->number != number)
            return;
        m_batch->writer = std::make_shared<CalendarEventWriter>(events);
        m_batch->controller->proceed();
    });
}

bool DaemonCalendarDataCollector::writeBatchPart(QueryController& controller)
{
    if (!m_batch->writer) {
        // Still being read.
        controller.holdBatch();
        return true;
    }
    const std::shared_ptr<CalendarEventWriter> writer = m_batch->writer;
    bool written = false;
    const bool saved = updateDatabase(
        [&](Diary& diary) {
            written = writer->writeNext(diary);
            return true;
        },
        [this](const std::exception& exception) { error(QStringLiteral("error inserting: %@"), describeCaughtException(exception)); });
    if (saved && !written) {
        // The rest at the next turn.
        controller.holdBatch();
        controller.proceed();
        return true;
    }
    finishBatch();
    return saved;
}

void DaemonCalendarDataCollector::finishBatch()
{
    m_batch.reset();
    const QList<QueryController*> waiting = std::exchange(m_waitingControllers, {});
    for (QueryController* controller : waiting)
        controller->proceed();
}

void DaemonCalendarDataCollector::calendarEventsChangedExternally(const QStringList& deletedUIDs)
{
    for (const QString& uid : deletedUIDs) {
        if (!m_pendingDeletionSet.contains(uid)) {
            m_pendingDeletionSet.insert(uid);
            m_pendingDeletions << uid;
        }
    }
    if (!m_deletionRetryTimer.isActive())
        deletePendingEvents();
}

void DaemonCalendarDataCollector::deletePendingEvents()
{
    if (m_pendingDeletions.isEmpty() || !isStarted())
        return;
    // A few events per transaction, with the event loop between: a calendar of many events may
    // go at once.
    QStringList uids = m_pendingDeletions.first(std::min<qsizetype>(m_pendingDeletions.size(), CalendarEventWriter::maximumChangesPerTransaction));
    const qsizetype taken = uids.size();
    const auto raised = [this](const std::exception& exception) { error(QStringLiteral("error deleting: %@"), describeCaughtException(exception)); };
    bool deleted = false;
    try {
        deleted = updateDatabase(
            [&](Diary& diary) {
                CalendarEventWriter::deleteEvents(diary, uids, CalendarEventWriter::maximumChangesPerTransaction);
                return true;
            },
            raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
    if (!deleted) {
        // Tried again a while later, so that events gone from the calendars do not stay.
        m_deletionRetryTimer.start();
        return;
    }
    for (qsizetype gone = taken - uids.size(); gone > 0; --gone)
        m_pendingDeletionSet.remove(m_pendingDeletions.takeFirst());
    if (!m_pendingDeletions.isEmpty())
        m_deletionTimer.start();
}
