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
// catch-up never holds the main thread. Once the queue is drained the position that came with
// the items is kept and the query goes on; when some batch could not be stored, the position
// stays where it was and the query starts again from there a while later.
class QueryBatches : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumItemsPerBatch = 10;
    static constexpr std::chrono::milliseconds insertInterval{10};
    static constexpr std::chrono::milliseconds defaultRetryInterval{60000};

    // How the queue is cut into batches. By default at most ten items, one batch each 10 ms.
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

    qsizetype queuedItemCount() const { return m_items.size(); }
    // The query waits to be started again.
    bool isRetryPending() const { return m_retryTimer.isActive(); }

private:
    void insertTimer();
    void insertBatch();
    void scheduleInsert();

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
};
