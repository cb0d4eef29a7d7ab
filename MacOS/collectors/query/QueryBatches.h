#pragma once

#include "BatchSizing.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <optional>

class LoggingAdditions;

// The batching between a query and whoever stores what it reports: the reported items wait in
// a queue and are handed on ten at a time, one batch per turn of the event loop, so that a long
// catch-up never holds the main thread. The first batch of a report follows a moment later, so
// that reports close together go out together; the batches after it follow at the next turn,
// so that a long queue is not drawn out by waits. Once the queue is drained the position that
// came with the items is kept and the query goes on; when some batch could not be stored, the
// position stays where it was and the query starts again from there a while later.
//
// Whoever stores a batch may ask it to wait (holdBatch, while storing it): it stays first in the
// queue, nothing more is handed on, and it is handed again once proceed() is called. So a batch
// may take several turns: while what it needs is read elsewhere, or when it makes more changes
// than one turn should.
class QueryBatches : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumItemsPerBatch = 10;
    static constexpr std::chrono::milliseconds insertInterval{10};
    static constexpr std::chrono::milliseconds defaultRetryInterval{60000};

    // How the queue is cut into batches. By default at most ten items, the first batch of a
    // report 10 ms after it.
    // With a turn budget a batch takes as many items as fit a turn of that length by what
    // recent batches took (BatchSizing), up to the maximum, so that a big catch-up keeps its
    // turns short and still does not save once per ten items.
    struct Rhythm {
        int maximumItems = maximumItemsPerBatch;
        std::chrono::milliseconds interval = insertInterval;
        std::optional<std::chrono::milliseconds> turnBudget;
    };

    struct Handlers {
        // Stores one batch; false when it was not stored whole.
        std::function<bool(const QVariantList& batch)> store;
        // Every reported item is stored: keep the position and let the query go on.
        std::function<void(const QDateTime& reached)> reached;
        // Some were not: stop the query now ...
        std::function<void()> stopQuery;
        // ... and start it again from the kept position when the retry interval has passed.
        std::function<void()> restartQuery;
    };

    QueryBatches(const LoggingAdditions& logger, Handlers handlers, QObject* parent = nullptr);
    ~QueryBatches() override;

    void setRetryInterval(std::chrono::milliseconds interval) { m_retryTimer.setInterval(interval); }
    void setRhythm(const Rhythm& rhythm);
    // The number of items the next batch takes.
    int batchSize() const { return m_sizing ? m_sizing->nextSize() : m_rhythm.maximumItems; }
    std::chrono::milliseconds retryInterval() const { return m_retryTimer.intervalAsDuration(); }

    // A fresh queue, as at a start.
    void reset();
    // Queues a report (there may be no items) and the position reached with it.
    void add(const QVariantList& items, const QDateTime& suspendedAtDate);
    // No batch and no restart follow; the queue stays until the next reset.
    void stop();
    // Starts the query again from the kept position after the retry interval.
    void retryLater();
    // Only while a batch is being stored: it is not done, keep it first and wait for proceed().
    void holdBatch();
    // Hands the held batch again at the next turn; also while it is being stored.
    void proceed();
    bool isHoldingBatch() const { return m_waiting; }

    qsizetype queuedItemCount() const { return m_items.size() + (m_held ? m_held->size() : 0); }
    // The query waits to be started again.
    bool isRetryPending() const { return m_retryTimer.isActive(); }

private:
    void insertTimer();
    void insertBatch();
    // After the given wait; without one, after the rhythm's.
    void scheduleInsert(std::optional<std::chrono::milliseconds> interval = std::nullopt);

    const LoggingAdditions& m_logger;
    Handlers m_handlers;
    QVariantList m_items;
    QTimer m_insertTimer;
    QTimer m_retryTimer;
    std::optional<QDateTime> m_suspendedDate;
    Rhythm m_rhythm;
    std::optional<BatchSizing> m_sizing;
    // Some batch since the last kept position was not stored.
    bool m_passFailed = false;
    // While a batch is being stored: whether it asked to be held, and to go on at the next turn.
    bool m_storing = false;
    bool m_holdAsked = false;
    bool m_proceedAsked = false;
    // The batch that was held, handed again before the queue; waiting for proceed() meanwhile.
    std::optional<QVariantList> m_held;
    bool m_waiting = false;
};
