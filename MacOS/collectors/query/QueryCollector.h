#pragma once

#include "Query.h"
#include "QueryBatches.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QVariantList>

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

    explicit QueryCollector(QObject* parent = nullptr);
    ~QueryCollector() override;

    // Set by the subclass before start; not owned.
    void setQuery(Query* query) { m_query = query; }
    Query* query() const { return m_query; }

    // How long after a failed pass the query starts again from the kept position.
    void setRetryInterval(std::chrono::milliseconds interval) { m_batches.setRetryInterval(interval); }
    void setBatchRhythm(const QueryBatches::Rhythm& rhythm) { m_batches.setRhythm(rhythm); }

    // Raises "query not set" without a query.
    void start() override;
    void stop() override;

    void queryEncounteredError(Query& query, const foundation::Error& error) override;
    void queryFoundItems(Query& query, const QVariantList& items, const QDateTime& suspendedAtDate) override;

    // Items reported and not yet stored.
    qsizetype queuedItemCount() const { return m_batches.queuedItemCount(); }

protected:
    // Writes one batch into the diary inside the open transaction; false when the batch could
    // not be written whole, which rolls the transaction back.
    virtual bool insertItems(const QVariantList& items, Diary& diary);

private:
    void convertLastQueryToDate();
    QDateTime storedPosition() const;
    bool insertBatch(const QVariantList& batch);

    Query* m_query = nullptr;
    QueryBatches m_batches;
};
