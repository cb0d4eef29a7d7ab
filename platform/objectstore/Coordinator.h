#pragma once

#include "Model.h"
#include "ObjectID.h"
#include "SqliteStore.h"

#include "platform/foundation/Error.h"

#include <QList>
#include <QMutex>
#include <QUrl>

#include <atomic>

#include <functional>
#include <memory>
#include <vector>

namespace store {

// Ties a model to its store. Every context of the coordinator reads and writes through its one
// connection per store, one at a time.
class Coordinator {
public:
    explicit Coordinator(std::shared_ptr<const Model> model);
    ~Coordinator();
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    const Model& model() const { return *m_model; }
    const std::shared_ptr<const Model>& sharedModel() const { return m_model; }

    // Opens (or creates) the store file. This layer serves one store per coordinator.
    SqliteStore* addSqliteStore(const QString& path, foundation::Error* error = nullptr);
    // Closes the store's file at once.
    bool removeStore(SqliteStore* store, foundation::Error* error = nullptr);
    QList<SqliteStore*> stores() const;

    QVariantMap metadataForStore(const SqliteStore* store) const;
    bool setMetadata(const QVariantMap& metadata, SqliteStore* store, foundation::Error* error = nullptr);

    // Invalid when the address names no entity of the model, or another store.
    ObjectID objectIDForURIRepresentation(const QUrl& uri) const;

    // How long a write waits for another process's lock before it fails.
    void setBusyTimeout(int milliseconds);

    // Runs the work with the store under the coordinator's lock; fails when no store is added.
    bool withStore(const std::function<bool(SqliteStore&)>& work, foundation::Error* error);
    // The same for work that writes: it runs only when the write gate lets it.
    bool withWritableStore(const std::function<bool(SqliteStore&)>& work, foundation::Error* error);

    // Asked before every write, on the writing thread and outside the coordinator's lock; a
    // write it refuses (false, with the reason) fails without touching the file.
    using WriteGate = std::function<bool(foundation::Error* reason)>;
    void setWriteGate(WriteGate gate);

    // Told of a write that failed because the store file is damaged, is no database or cannot
    // be written; it runs on the thread of the failing context.
    using TroubleHandler = std::function<void(const foundation::Error& error)>;
    void setTroubleHandler(TroubleHandler handler);
    // A write failed with the error: the handler hears of it when the error concerns the file.
    void noteFailedWrite(const foundation::Error& error);
    // Told once of the first write that succeeds after writes failed for the file; on the thread
    // of the succeeding context.
    using RecoveryHandler = std::function<void()>;
    void setRecoveryHandler(RecoveryHandler handler);
    void noteSucceededWrite();

private:
    bool mayWrite(foundation::Error* reason) const;

    std::shared_ptr<const Model> m_model;
    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<SqliteStore>> m_stores;
    int m_busyTimeout = 5000;
    TroubleHandler m_troubleHandler;
    WriteGate m_writeGate;
    RecoveryHandler m_recoveryHandler;
    // Whether a write failed for the file since the last one that succeeded.
    std::atomic<bool> m_writesFailing{false};
};

} // namespace store
