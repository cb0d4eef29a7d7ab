#include "DaemonNewsDataCollector.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/query/QueryBatches.h"
#include "platform/sources/FeedClient.h"

#include <QDir>

struct DaemonNewsDataCollector::FeedQueue {
    QUrl url;
    QString identifier;
    // A child of the collector.
    QueryBatches* batches = nullptr;

    ~FeedQueue()
    {
        // It may be ended from within a batch of its own: its batches go on the next turn.
        if (batches) {
            batches->stop();
            batches->deleteLater();
        }
    }
};

DaemonNewsDataCollector::DaemonNewsDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
    , m_retryInterval(QueryBatches::defaultRetryInterval)
{
}

DaemonNewsDataCollector::~DaemonNewsDataCollector() = default;

void DaemonNewsDataCollector::start()
{
    DaemonDataCollector::start();
    m_queues.clear();
    m_feedClient = std::make_unique<sources::FeedClient>(QDir(ApplicationSupportDirectory::path()).filePath(feedDatabaseName));
    connect(m_feedClient.get(), &sources::FeedClient::didAddEntries, this, &DaemonNewsDataCollector::processFeed);
    connect(m_feedClient.get(), &sources::FeedClient::didUpdateEntries, this, &DaemonNewsDataCollector::processFeed);
    connect(m_feedClient.get(), &sources::FeedClient::feedDidBeginRefresh, this,
            [this](const sources::Feed& feed) { info(foundation::format(QStringLiteral("begin refresh of '%@'"), feed.url.toString())); });
    connect(m_feedClient.get(), &sources::FeedClient::feedDidEndRefresh, this, [this](const sources::Feed& feed, const QString& failure) {
        if (!failure.isEmpty())
            log(QStringLiteral("unable to read the feed '%@': %@"), feed.url.toString(), failure);
    });
    m_feedClient->setRefreshesInBackground(true, refreshIntervalSeconds);
    if (configuration())
        m_urlsObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == NewsElementConfigurationNode::urlsKey && isStarted())
                updateFeedRegistrations();
        });
    updateFeedRegistrations();
}

void DaemonNewsDataCollector::stop()
{
    disconnect(m_urlsObservation);
    // What was reported and not stored yet comes again with the feed's next fetch, which is
    // due at once.
    for (const std::shared_ptr<FeedQueue>& queue : std::as_const(m_queues)) {
        if (queue->batches->queuedItemCount() > 0 && m_feedClient)
            m_feedClient->refreshSoon(queue->url);
    }
    m_queues.clear();
    // Fetches under way end here; what the feeds bring meanwhile is picked up at the next start.
    m_feedClient.reset();
    DaemonDataCollector::stop();
}

qsizetype DaemonNewsDataCollector::queuedEntryCount() const
{
    qsizetype count = 0;
    for (const std::shared_ptr<FeedQueue>& queue : m_queues)
        count += queue->batches->queuedItemCount();
    return count;
}

void DaemonNewsDataCollector::setRetryInterval(std::chrono::milliseconds interval)
{
    m_retryInterval = interval;
    for (const std::shared_ptr<FeedQueue>& queue : std::as_const(m_queues))
        queue->batches->setRetryInterval(interval);
}

DaemonNewsDataCollector::FeedQueue& DaemonNewsDataCollector::queueFor(const sources::Feed& feed)
{
    std::shared_ptr<FeedQueue>& queue = m_queues[feed.url];
    if (queue)
        return *queue;
    queue = std::make_shared<FeedQueue>();
    queue->url = feed.url;
    queue->identifier = feed.identifier;
    const std::weak_ptr<FeedQueue> handled = queue;
    queue->batches = new QueryBatches(
        *this,
        QueryBatches::Handlers{[this, handled](const QVariantList& batch) {
                                   const std::shared_ptr<FeedQueue> feed = handled.lock();
                                   return feed && storeBatch(*feed, batch);
                               },
                               [this, handled](const QDateTime& reached) {
                                   const std::shared_ptr<FeedQueue> feed = handled.lock();
                                   if (!feed)
                                       return;
                                   if (reached.isValid() && configuration())
                                       configuration()->setValue(reached, feed->identifier);
                                   Q_EMIT feedStored(feed->identifier, true);
                               },
                               [this, handled] {
                                   const std::shared_ptr<FeedQueue> feed = handled.lock();
                                   if (!feed)
                                       return;
                                   if (m_feedClient)
                                       m_feedClient->refreshSoon(feed->url);
                                   Q_EMIT feedStored(feed->identifier, false);
                               },
                               [this, handled] {
                                   const std::shared_ptr<FeedQueue> feed = handled.lock();
                                   if (feed && m_feedClient)
                                       m_feedClient->refresh(feed->url);
                               }},
        this);
    queue->batches->setRetryInterval(m_retryInterval);
    return *queue;
}

void DaemonNewsDataCollector::updateFeedRegistrations()
{
    if (!m_feedClient || !configuration())
        return;
    QHash<QUrl, sources::Feed> registered;
    for (const sources::Feed& feed : m_feedClient->feeds())
        registered.insert(feed.url, feed);

    const QDateTime now = DateAdditions::currentDiaryDate();
    for (const QVariant& value : configuration()->value(NewsElementConfigurationNode::urlsKey).toList()) {
        const QVariantMap entry = value.toMap();
        const QString address = entry.value(NewsElementConfigurationNode::actualUrlKey).toString();
        if (address.isEmpty()) {
            error(QStringLiteral("there is no URL string in item: %@"), value);
            continue;
        }
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            error(QStringLiteral("invalid url string '%@'"), address);
            continue;
        }
        if (registered.contains(url)) {
            const sources::Feed feed = registered.take(url);
            QDateTime processed = configuration()->value(feed.identifier).toDateTime();
            if (!processed.isValid())
                processed = DateAdditions::currentDiaryDateWithZeroTime();
            // A date ahead of now (the clock was set back) would hold back every change until then.
            if (processed > now)
                processed = now;
            const QDateTime updated = DateAdditions::diaryDate(feed.localDateUpdated);
            if (!updated.isValid() || !(processed < updated))
                continue;
            // A day early, as the entries' moments become diary dates only here.
            m_feedClient->entriesUpdatedSince(url, DateAdditions::systemDate(processed).addDays(-1),
                                              [this, feed, processed](const QList<sources::FeedEntry>& entries) {
                                                  QList<sources::FeedEntry> changed;
                                                  for (const sources::FeedEntry& feedEntry : entries) {
                                                      if (DateAdditions::diaryDate(feedEntry.localDateUpdated) < processed)
                                                          break;
                                                      changed.append(feedEntry);
                                                  }
                                                  if (!changed.isEmpty() && isStarted())
                                                      processFeed(feed, changed);
                                              });
        } else if (!m_feedClient->addFeed(url)) {
            error(QStringLiteral("invalid url string '%@'"), address);
        }
    }
    for (const sources::Feed& feed : std::as_const(registered)) {
        m_queues.remove(feed.url);
        m_feedClient->removeFeed(feed.url);
        configuration()->setValue(QVariant(), feed.identifier);
    }
}

void DaemonNewsDataCollector::processFeed(const sources::Feed& feed, const QList<sources::FeedEntry>& entries)
{
    if (!m_feedClient)
        return;
    QVariantList items;
    items.reserve(entries.size());
    for (const sources::FeedEntry& entry : entries)
        items.append(QVariant::fromValue(entry));
    // The feed's changes count as stored once every batch of them is.
    queueFor(feed).batches->add(items, DateAdditions::diaryDate(feed.localDateUpdated));
}

bool DaemonNewsDataCollector::storeBatch(FeedQueue& queue, const QVariantList& batch)
{
    QList<sources::FeedEntry> entries;
    entries.reserve(batch.size());
    for (const QVariant& item : batch)
        entries.append(item.value<sources::FeedEntry>());
    const auto raised = [this](const std::exception& exception) { error(QStringLiteral("error updating feed: %@"), describeCaughtException(exception)); };
    bool stored = false;
    try {
        stored = updateDatabase(
            [this, &entries](Diary& diary) {
                for (const sources::FeedEntry& entry : entries) {
                    const QDateTime date = DateAdditions::diaryDate(entry.date.isValid() ? entry.date : entry.localDateUpdated);
                    insertItem(entry.title, entry.alternateURL.toString(), date, entry.identifier, diary);
                }
                return true;
            },
            raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
    if (stored && m_feedClient)
        m_feedClient->entriesStored(queue.url, entries);
    return stored;
}

void DaemonNewsDataCollector::insertItem(const QString& title, const QString& link, const QDateTime& date, const QString& guid, Diary& diary)
{
    if (!isDateAcceptable(date))
        return;
    Day* day = diary.dayWithDate(date);
    if (!day)
        throwError(QStringLiteral("unable to get the day of %@"), date);
    NewsElement* element = day->newsElement();
    store::Context& context = *diary.managedObjectContext();
    auto* item = ContextAdditions::fetchObjectOf<NewsElementItem>(
        context, store::Predicate::withFormat(QStringLiteral("element=%@ AND internalId=%@"), element, guid));
    if (item) {
        bool changed = false;
        if (item->title() != title) {
            item->setTitle(title);
            changed = true;
        }
        if (item->date() != date) {
            item->setDate(date);
            changed = true;
        }
        if (item->url() != link) {
            item->setUrl(link);
            changed = true;
        }
        if (changed)
            item->setImportState(0);
        return;
    }
    item = NewsElementItem::insert(&context);
    item->setElement(element);
    item->setInternalId(guid);
    item->setTitle(title);
    item->setDate(date);
    item->setUrl(link);
}
