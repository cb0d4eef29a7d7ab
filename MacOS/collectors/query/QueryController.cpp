#include "QueryController.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include "Core/logging/ErrorAdditions.h"

std::unique_ptr<QueryController> QueryController::make(Query* query, QueryControllerDelegate* delegate, QObject* parent)
{
    const ClassLogger logger(QStringLiteral("QueryController"));
    if (!query) {
        logger.log(QStringLiteral("missing query"));
        return nullptr;
    }
    if (!delegate) {
        logger.log(QStringLiteral("missing delegate"));
        return nullptr;
    }
    return std::unique_ptr<QueryController>(new QueryController(query, delegate, parent));
}

QueryController::QueryController(Query* query, QueryControllerDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_query(query)
    , m_delegate(delegate)
    , m_batches(*this,
          {[this](const QVariantList& batch) { return handOn(batch); },
              [this](const QDateTime& reached) {
                  m_delegate->queryControllerReachedDate(*this, reached);
                  m_query->resume();
              },
              [this] { m_query->stop(); },
              [this] {
                  if (m_started)
                      m_query->startFromDate(startPosition());
              }})
{
}

QueryController::~QueryController() = default;

QDateTime QueryController::startPosition()
{
    return m_delegate->reachedDateOfQueryController(*this).value_or(QDateTime::currentDateTimeUtc());
}

void QueryController::start()
{
    if (m_started || !m_query)
        return;
    const QDateTime from = startPosition();
    m_batches.reset();
    m_query->setDelegate(this);
    m_query->startFromDate(from);
    m_started = true;
}

void QueryController::stop()
{
    if (!m_started)
        return;
    m_query->stop();
    m_batches.stop();
    m_started = false;
}

void QueryController::dispose()
{
    stop();
    m_delegate = nullptr;
    m_query = nullptr;
}

void QueryController::queryEncounteredError(Query&, const foundation::Error& error)
{
    log(QStringLiteral("error while querying: %@"), ErrorAdditions::recursiveDescription(error, true, false));
    // Not from within the query's own report, which stopping it would end under its feet.
    QMetaObject::invokeMethod(this, [this] {
        if (m_started)
            m_batches.retryLater();
    }, Qt::QueuedConnection);
}

void QueryController::queryFoundItems(Query&, const QVariantList& items, const QDateTime& suspendedAtDate)
{
    if (m_started)
        m_batches.add(items, suspendedAtDate);
}

bool QueryController::handOn(const QVariantList& batch)
{
    try {
        return m_delegate->queryControllerFetchedItems(*this, batch);
    } catch (const std::exception& exception) {
        log(QStringLiteral("error inserting: %@"), describeCaughtException(exception));
    }
    return false;
}
