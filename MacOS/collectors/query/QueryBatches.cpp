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
    m_held.reset();
    m_waiting = false;
}

void QueryBatches::add(const QVariantList& items, const QDateTime& suspendedAtDate)
{
    m_items.append(items);
    if (!m_waiting)
        scheduleInsert();
    m_suspendedDate = suspendedAtDate;
}

void QueryBatches::stop()
{
    m_insertTimer.stop();
    m_retryTimer.stop();
    m_suspendedDate.reset();
    m_waiting = false;
}

void QueryBatches::scheduleInsert(std::optional<std::chrono::milliseconds> interval)
{
    if (!m_insertTimer.isActive())
        m_insertTimer.start(interval.value_or(m_rhythm.interval));
}

void QueryBatches::holdBatch()
{
    m_holdAsked = true;
}

void QueryBatches::proceed()
{
    if (m_storing) {
        m_proceedAsked = true;
        return;
    }
    if (!m_waiting)
        return;
    m_waiting = false;
    scheduleInsert(std::chrono::milliseconds(0));
}

void QueryBatches::insertTimer()
{
    if (m_held || !m_items.isEmpty())
        insertBatch();
    if (m_waiting)
        return;
    if (m_held || !m_items.isEmpty()) {
        scheduleInsert(std::chrono::milliseconds(0));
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
    QVariantList batch;
    if (m_held) {
        batch = *std::exchange(m_held, std::nullopt);
    } else {
        batch = m_items.first(std::min<qsizetype>(m_items.size(), batchSize()));
        m_items.remove(0, batch.size());
    }
    m_holdAsked = false;
    m_proceedAsked = false;
    m_storing = true;
    QElapsedTimer elapsed;
    elapsed.start();
    const bool stored = m_handlers.store(batch);
    m_storing = false;
    if (std::exchange(m_holdAsked, false)) {
        m_held = batch;
        // Asked to go on at once: at the next turn.
        m_waiting = !std::exchange(m_proceedAsked, false);
        return;
    }
    if (!stored)
        m_passFailed = true;
    if (m_sizing)
        m_sizing->stored(int(batch.size()), std::chrono::nanoseconds(elapsed.nsecsElapsed()));
}

void QueryBatches::retryLater()
{
    m_handlers.stopQuery();
    m_retryTimer.start();
}
