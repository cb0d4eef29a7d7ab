#include "DaemonCalendarDataCollector.h"

#include "CalendarEventWriter.h"
#include "CalendarModificationQuery.h"
#include "CalendarOccurrenceQuery.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"
#include "platform/sources/CalendarChangeWatch.h"

DaemonCalendarDataCollector::DaemonCalendarDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
    m_deletionRetryTimer.setSingleShot(true);
    m_deletionRetryTimer.setInterval(QueryBatches::defaultRetryInterval);
    connect(&m_deletionRetryTimer, &QTimer::timeout, this, [this] { calendarEventsChangedExternally({}); });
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

    m_calendarStore = std::make_unique<sources::CalendarChangeWatch>();
    if (m_watchLatency)
        m_calendarStore->setLatency(*m_watchLatency);
    connect(m_calendarStore.get(), &sources::CalendarChangeWatch::eventsChangedExternally, this,
        &DaemonCalendarDataCollector::calendarEventsChangedExternally);
    m_calendarStore->start();
}

void DaemonCalendarDataCollector::stop()
{
    m_deletionRetryTimer.stop();
    if (m_calendarStore) {
        m_calendarStore->disconnect(this);
        m_calendarStore->stop();
        m_calendarStore.reset();
    }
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
    const QList<CalendarItem> events = CalendarItem::reduced(items);
    const QList<sources::Calendar> calendars = sources::CalendarStore::calendars();
    return updateDatabase(
        [&](Diary& diary) {
            CalendarEventWriter writer(diary, *this, m_clock.tomorrow(), calendars);
            for (const CalendarItem& event : events)
                writer.readAgain(event);
            return true;
        },
        [this](const std::exception& exception) { error(QStringLiteral("error inserting: %@"), describeCaughtException(exception)); });
}

void DaemonCalendarDataCollector::calendarEventsChangedExternally(const QStringList& deletedUIDs)
{
    for (const QString& uid : deletedUIDs) {
        if (!m_pendingDeletions.contains(uid))
            m_pendingDeletions << uid;
    }
    if (m_pendingDeletions.isEmpty() || !isStarted())
        return;
    const QStringList uids = m_pendingDeletions;
    const auto raised = [this](const std::exception& exception) { error(QStringLiteral("error deleting: %@"), describeCaughtException(exception)); };
    bool deleted = false;
    try {
        deleted = updateDatabase(
            [&](Diary& diary) {
                CalendarEventWriter writer(diary, *this, m_clock.tomorrow(), {});
                for (const QString& uid : uids)
                    writer.deleteEvent(uid);
                return true;
            },
            raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
    if (deleted) {
        m_pendingDeletions.clear();
        return;
    }
    // Tried again a while later, so that events gone from the calendars do not stay.
    m_deletionRetryTimer.start();
}
