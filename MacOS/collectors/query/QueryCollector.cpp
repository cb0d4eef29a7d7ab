#include "QueryCollector.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"

QueryCollector::QueryCollector(QObject* parent)
    : DaemonDataCollector(parent)
    , m_batches(*this,
          {[this](const QVariantList& batch) { return insertBatch(batch); },
              [this](const QDateTime& reached) {
                  if (configuration())
                      configuration()->setValue(reached, reachedDateKey);
                  m_query->resume();
              },
              [this] { m_query->stop(); },
              [this] {
                  if (isStarted() && m_query)
                      m_query->startFromDate(storedPosition());
              }})
{
}

QueryCollector::~QueryCollector() = default;

void QueryCollector::start()
{
    if (!m_query)
        throwError(QStringLiteral("query not set"));
    DaemonDataCollector::start();
    convertLastQueryToDate();
    const QDateTime from = storedPosition();
    m_batches.reset();
    m_query->setDelegate(this);
    m_query->startFromDate(from);
}

void QueryCollector::stop()
{
    if (m_query)
        m_query->stop();
    m_batches.stop();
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
    m_batches.add(items, suspendedAtDate);
}

bool QueryCollector::insertBatch(const QVariantList& batch)
{
    const auto raised = [this](const std::exception& exception) { log(QStringLiteral("error inserting: %@"), describeCaughtException(exception)); };
    try {
        return updateDatabase([this, &batch](Diary& diary) { return insertItems(batch, diary); }, raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
    return false;
}

bool QueryCollector::insertItems(const QVariantList&, Diary&)
{
    log(QStringLiteral("insertItems:intoDiary: not implemented"));
    return false;
}
