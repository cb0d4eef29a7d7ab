#include "QueryBatches.h"

#include "Core/logging/LoggingAdditions.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

QueryBatches::QueryBatches(const LoggingAdditions& logger, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_logger(logger)
    , m_handlers(std::move(handlers))
{
    m_insertTimer.setSingleShot(true);
    m_insertTimer.setInterval(insertInterval);
    connect(&m_insertTimer, &QTimer::timeout, this, &QueryBatches::insertTimer);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(defaultRetryInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { m_handlers.restartQuery(); });
}

QueryBatches::~QueryBatches() = default;

void QueryBatches::setRhythm(const Rhythm& rhythm)
{
    m_rhythm = rhythm;
    m_rhythm.maximumItems = std::max(1, rhythm.maximumItems);
    m_insertTimer.setInterval(rhythm.interval);
    m_sizing.reset();
    if (rhythm.turnBudget)
        m_sizing.emplace(*rhythm.turnBudget, m_rhythm.maximumItems, maximumItemsPerBatch);
}

void QueryBatches::reset()
{
    m_items.clear();
    m_suspendedDate.reset();
    m_passFailed = false;
}

void QueryBatches::add(const QVariantList& items, const QDateTime& suspendedAtDate)
{
    m_items.append(items);
    scheduleInsert();
    m_suspendedDate = suspendedAtDate;
}

void QueryBatches::stop()
{
    m_insertTimer.stop();
    m_retryTimer.stop();
    m_suspendedDate.reset();
}

void QueryBatches::scheduleInsert()
{
    if (!m_insertTimer.isActive())
        m_insertTimer.start();
}

void QueryBatches::insertTimer()
{
    if (!m_items.isEmpty())
        insertBatch();
    if (!m_items.isEmpty()) {
        scheduleInsert();
        return;
    }
    if (!m_suspendedDate)
        return;
    const QDateTime reached = *std::exchange(m_suspendedDate, std::nullopt);
    if (m_passFailed) {
        m_passFailed = false;
        m_logger.log(QStringLiteral("not every found item was stored -> keep the position and query again in %d seconds"),
            int(m_retryTimer.interval() / 1000));
        retryLater();
        return;
    }
    m_handlers.reached(reached);
}

void QueryBatches::insertBatch()
{
    const QVariantList batch = m_items.first(std::min<qsizetype>(m_items.size(), batchSize()));
    m_items.remove(0, batch.size());
    QElapsedTimer elapsed;
    elapsed.start();
    if (!m_handlers.store(batch))
        m_passFailed = true;
    if (m_sizing)
        m_sizing->stored(int(batch.size()), std::chrono::nanoseconds(elapsed.nsecsElapsed()));
}

void QueryBatches::retryLater()
{
    m_handlers.stopQuery();
    m_retryTimer.start();
}
