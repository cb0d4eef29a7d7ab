#include "Coordinator.h"

#include <QMutexLocker>

namespace store {

Coordinator::Coordinator(std::shared_ptr<const Model> model)
    : m_model(std::move(model))
{
}

Coordinator::~Coordinator() = default;

SqliteStore* Coordinator::addSqliteStore(const QString& path, foundation::Error* error)
{
    QMutexLocker lock(&m_mutex);
    if (!m_stores.empty()) {
        if (error)
            *error = StoreError::make(StoreError::StoreOpen, QStringLiteral("the coordinator already has a store"), {{foundation::ErrorKey::FilePath, path}});
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, m_model, error);
    if (!store)
        return nullptr;
    store->connection().setBusyTimeout(m_busyTimeout);
    m_stores.push_back(std::move(store));
    return m_stores.back().get();
}

bool Coordinator::removeStore(SqliteStore* store, foundation::Error* error)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_stores.begin(); it != m_stores.end(); ++it) {
        if (it->get() == store) {
            m_stores.erase(it);
            return true;
        }
    }
    if (error)
        *error = StoreError::make(StoreError::NoStore, QStringLiteral("the store does not belong to this coordinator"));
    return false;
}

QList<SqliteStore*> Coordinator::stores() const
{
    QMutexLocker lock(&m_mutex);
    QList<SqliteStore*> result;
    for (const auto& store : m_stores)
        result.append(store.get());
    return result;
}

QVariantMap Coordinator::metadataForStore(const SqliteStore* store) const
{
    QMutexLocker lock(&m_mutex);
    return store ? store->metadata() : QVariantMap();
}

bool Coordinator::setMetadata(const QVariantMap& metadata, SqliteStore* store, foundation::Error* error)
{
    if (!mayWrite(error))
        return false;
    QMutexLocker lock(&m_mutex);
    if (!store) {
        if (error)
            *error = StoreError::make(StoreError::NoStore, QStringLiteral("no store to write metadata to"));
        return false;
    }
    return store->setMetadata(metadata, error);
}

ObjectID Coordinator::objectIDForURIRepresentation(const QUrl& uri) const
{
    if (!uri.isValid() || uri.scheme() != ObjectID::uriScheme)
        return {};
    const QStringList parts = uri.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2 || !parts.at(1).startsWith(QLatin1Char('p')))
        return {};
    const Entity* entity = m_model->entity(parts.at(0));
    bool ok = false;
    const qint64 key = parts.at(1).mid(1).toLongLong(&ok);
    if (!entity || !ok || key <= 0)
        return {};
    QMutexLocker lock(&m_mutex);
    for (const auto& store : m_stores) {
        if (store->identifier().compare(uri.host(), Qt::CaseInsensitive) == 0)
            return ObjectID::permanent(entity, key, store->identifier());
    }
    return {};
}

void Coordinator::setBusyTimeout(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    m_busyTimeout = milliseconds;
    for (const auto& store : m_stores)
        store->connection().setBusyTimeout(milliseconds);
}

bool Coordinator::withStore(const std::function<bool(SqliteStore&)>& work, foundation::Error* error)
{
    QMutexLocker lock(&m_mutex);
    if (m_stores.empty()) {
        if (error)
            *error = StoreError::make(StoreError::NoStore, QStringLiteral("This coordinator has no persistent stores. It cannot perform a save or fetch operation."));
        return false;
    }
    return work(*m_stores.front());
}

bool Coordinator::withWritableStore(const std::function<bool(SqliteStore&)>& work, foundation::Error* error)
{
    return mayWrite(error) && withStore(work, error);
}

void Coordinator::setWriteGate(WriteGate gate)
{
    QMutexLocker lock(&m_mutex);
    m_writeGate = std::move(gate);
}

bool Coordinator::mayWrite(foundation::Error* reason) const
{
    WriteGate gate;
    {
        QMutexLocker lock(&m_mutex);
        gate = m_writeGate;
    }
    return !gate || gate(reason);
}

void Coordinator::setTroubleHandler(TroubleHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_troubleHandler = std::move(handler);
}

void Coordinator::noteFailedWrite(const foundation::Error& error)
{
    if (sqlite::fileTroubleOf(error) == sqlite::FileTrouble::None)
        return;
    m_writesFailing = true;
    TroubleHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_troubleHandler;
    }
    if (handler)
        handler(error);
}

void Coordinator::setRecoveryHandler(RecoveryHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_recoveryHandler = std::move(handler);
}

void Coordinator::noteSucceededWrite()
{
    // Cheap for every save while writes go well.
    if (!m_writesFailing.exchange(false))
        return;
    RecoveryHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_recoveryHandler;
    }
    if (handler)
        handler();
}

} // namespace store
