#include "DaemonNewsDataCollector.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "platform/sources/FeedClient.h"

#include <QDir>

DaemonNewsDataCollector::DaemonNewsDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
}

DaemonNewsDataCollector::~DaemonNewsDataCollector() = default;

void DaemonNewsDataCollector::start()
{
    DaemonDataCollector::start();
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
    // Fetches under way end here; what the feeds bring meanwhile is picked up at the next start.
    m_feedClient.reset();
    DaemonDataCollector::stop();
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
            QList<sources::FeedEntry> changed;
            for (const sources::FeedEntry& feedEntry : m_feedClient->entriesSortedByDateUpdated(url)) {
                if (DateAdditions::diaryDate(feedEntry.localDateUpdated) < processed)
                    break;
                changed.append(feedEntry);
            }
            if (!changed.isEmpty())
                processFeed(feed, changed);
        } else if (!m_feedClient->addFeed(url)) {
            error(QStringLiteral("invalid url string '%@'"), address);
        }
    }
    for (const sources::Feed& feed : std::as_const(registered)) {
        m_feedClient->removeFeed(feed.url);
        configuration()->setValue(QVariant(), feed.identifier);
    }
}

bool DaemonNewsDataCollector::processFeed(const sources::Feed& feed, const QList<sources::FeedEntry>& entries)
{
    const QDateTime noted = DateAdditions::diaryDate(feed.localDateUpdated);
    const bool stored = updateDatabase(
        [this, &entries](Diary& diary) {
            for (const sources::FeedEntry& entry : entries) {
                const QDateTime date = DateAdditions::diaryDate(entry.date.isValid() ? entry.date : entry.localDateUpdated);
                insertItem(entry.title, entry.alternateURL.toString(), date, entry.identifier, diary);
            }
            return true;
        },
        [this](const std::exception& raised) { error(QStringLiteral("error updating feed: %@"), describeCaughtException(raised)); });
    // The feed's changes count as stored only when they are.
    if (stored && noted.isValid() && configuration())
        configuration()->setValue(noted, feed.identifier);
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
