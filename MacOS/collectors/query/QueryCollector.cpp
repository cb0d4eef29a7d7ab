#include "QueryCollector.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"

QueryCollector::QueryCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
    m_insertTimer.setSingleShot(true);
    m_insertTimer.setInterval(insertInterval);
    connect(&m_insertTimer, &QTimer::timeout, this, [this] { insertTimer(); });
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(defaultRetryInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (isStarted() && m_query)
            m_query->startFromDate(storedPosition());
    });
}

QueryCollector::~QueryCollector() = default;

void QueryCollector::start()
{
    if (!m_query)
        throwError(QStringLiteral("query not set"));
    DaemonDataCollector::start();
    convertLastQueryToDate();
    const QDateTime from = storedPosition();
    m_items.clear();
    m_querySuspendedDate.reset();
    m_passFailed = false;
    m_query->setDelegate(this);
    m_query->startFromDate(from);
}

void QueryCollector::stop()
{
    if (m_query)
        m_query->stop();
    m_insertTimer.stop();
    m_retryTimer.stop();
    m_querySuspendedDate.reset();
    DaemonDataCollector::stop();
}

void QueryCollector::convertLastQueryToDate()
{
    ConfigurationNode* node = configuration();
    if (!node || !node->containsValueForKey(lastQueryToDateKey))
        return;
    const QVariant older = node->value(lastQueryToDateKey);
    if (older.metaType().id() == QMetaType::QDateTime) {
        const QDateTime yesterday = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, -1);
        const QDateTime last = older.toDateTime();
        node->setValue(last < yesterday ? last : yesterday, reachedDateKey);
    }
    node->setValue(QVariant(), lastQueryToDateKey);
}

QDateTime QueryCollector::storedPosition() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QVariant stored = configuration() ? configuration()->value(reachedDateKey) : QVariant();
    if (stored.metaType().id() != QMetaType::QDateTime || !stored.toDateTime().isValid())
        return now;
    const QDateTime position = stored.toDateTime();
    if (position > now) {
        // The clock was set back since the position was kept.
        log(QStringLiteral("the kept position %@ lies in the future -> start at %@"), position, now);
        return now;
    }
    return position;
}

void QueryCollector::queryEncounteredError(Query&, const foundation::Error& error)
{
    log(QStringLiteral("error while querying: %@"), ErrorAdditions::recursiveDescription(error, true, false));
    // Not from within the query's own report, which stopping it would end under its feet.
    QMetaObject::invokeMethod(this, [this] { stop(); }, Qt::QueuedConnection);
}

void QueryCollector::queryFoundItems(Query&, const QVariantList& items, const QDateTime& suspendedAtDate)
{
    m_items.append(items);
    scheduleInsert();
    m_querySuspendedDate = suspendedAtDate;
}

void QueryCollector::scheduleInsert()
{
    if (!m_insertTimer.isActive())
        m_insertTimer.start();
}

void QueryCollector::insertTimer()
{
    if (!m_items.isEmpty())
        insertBatch();
    if (!m_items.isEmpty()) {
        scheduleInsert();
        return;
    }
    if (!m_querySuspendedDate)
        return;
    const QDateTime reached = *std::exchange(m_querySuspendedDate, std::nullopt);
    if (m_passFailed) {
        retryFromStoredPosition();
        return;
    }
    if (configuration())
        configuration()->setValue(reached, reachedDateKey);
    m_query->resume();
}

void QueryCollector::insertBatch()
{
    const QVariantList batch = m_items.first(std::min<qsizetype>(m_items.size(), maximumItemsPerTransaction));
    m_items.remove(0, batch.size());
    const auto raised = [this](const std::exception& exception) { log(QStringLiteral("error inserting: %@"), describeCaughtException(exception)); };
    bool stored = false;
    try {
        stored = updateDatabase([this, &batch](Diary& diary) { return insertItems(batch, diary); }, raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
    if (!stored)
        m_passFailed = true;
}

void QueryCollector::retryFromStoredPosition()
{
    m_passFailed = false;
    log(QStringLiteral("not every found item was stored -> keep the position and query again in %d seconds"),
        int(m_retryTimer.interval() / 1000));
    m_query->stop();
    m_retryTimer.start();
}

bool QueryCollector::insertItems(const QVariantList&, Diary&)
{
    log(QStringLiteral("insertItems:intoDiary: not implemented"));
    return false;
}
