#pragma once

#include "Query.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <optional>

// A collector that drives one query: it queues what the query reports, stores it ten items per
// transaction, one transaction per turn of the event loop, and keeps the query's position in
// the kind's settings once every reported item is stored, so that a restart goes on from
// there. A pass that could not store everything keeps the old position and asks the query
// again from it a while later.
class QueryCollector : public DaemonDataCollector, public QueryDelegate {
    Q_OBJECT
public:
    // The position from which the next start queries, and its older name.
    static inline const QString reachedDateKey = QStringLiteral("ReachedDate");
    static inline const QString lastQueryToDateKey = QStringLiteral("LastQueryToDate");

    static constexpr int maximumItemsPerTransaction = 10;
    static constexpr std::chrono::milliseconds insertInterval{10};
    static constexpr std::chrono::milliseconds defaultRetryInterval{60000};

    explicit QueryCollector(QObject* parent = nullptr);
    ~QueryCollector() override;

    // Set by the subclass before start; not owned.
    void setQuery(Query* query) { m_query = query; }
    Query* query() const { return m_query; }

    // How long after a failed pass the query starts again from the kept position.
    void setRetryInterval(std::chrono::milliseconds interval) { m_retryTimer.setInterval(interval); }

    // Raises "query not set" without a query.
    void start() override;
    void stop() override;

    void queryEncounteredError(Query& query, const foundation::Error& error) override;
    void queryFoundItems(Query& query, const QVariantList& items, const QDateTime& suspendedAtDate) override;

    // Items reported and not yet stored.
    qsizetype queuedItemCount() const { return m_items.size(); }

protected:
    // Writes one batch into the diary inside the open transaction; false when the batch could
    // not be written whole, which rolls the transaction back.
    virtual bool insertItems(const QVariantList& items, Diary& diary);

private:
    void convertLastQueryToDate();
    QDateTime storedPosition() const;
    void insertTimer();
    void insertBatch();
    void scheduleInsert();
    void retryFromStoredPosition();

    Query* m_query = nullptr;
    QVariantList m_items;
    QTimer m_insertTimer;
    QTimer m_retryTimer;
    std::optional<QDateTime> m_querySuspendedDate;
    // Some batch since the last stored position was not stored.
    bool m_passFailed = false;
};
