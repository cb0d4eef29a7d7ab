#include "SearchEngine.h"
#include "FetchParts.h"

#include "MacOS/search/index/FullTextIndex.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "kit/threads/KSThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kestromac/KSAutoResetEvent.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <algorithm>
#include <QTimer>

namespace {

// How long the worker sleeps between looks at its exit flag when nothing asks for a pass.
constexpr int workerWaitMilliseconds = 60000;
// A search not yet saved is registered this much later, after a save.
constexpr int registrationDelayMilliseconds = 100;

const QString isFetchingKey = QStringLiteral("isFetching");
const QString isDirtyKey = QStringLiteral("isDirty");
const QString daysKey = QStringLiteral("days");

} // namespace

SearchEngine::SearchEngine(QObject* parent) : QObject(parent) {}

SearchEngine::~SearchEngine()
{
    dispose();
}

bool SearchEngine::initWithPath(const QString& storeDirectory, store::Context* context)
{
    for (const IndexedKind& kind : IndexedKinds::all())
        m_indexes[size_t(kind.id)] = std::make_unique<FullTextIndex>(QDir(storeDirectory).filePath(kind.fileName));
    m_context = context;
    const QList<store::SqliteStore*> stores = context->persistentStoreCoordinator()->stores();
    if (!stores.isEmpty())
        m_storeIdentifier = stores.first()->identifier();
    if (auto* diary = ContextAdditions::fetchObjectOf<Diary>(*context, store::Predicate()))
        m_dataPath = diary->dataPath();
    decideRebuilds();
    updateIndexForUnindexedObjects();
    m_event = std::make_unique<KSAutoResetEvent>(false);
    m_thread = KSThread::create([this] { backgroundThread(); });
    m_thread->start();
    observeContextSaves();
    // A rebuild runs before any search.
    if (std::any_of(m_indexes.cbegin(), m_indexes.cend(), [](const auto& index) { return index->needsRebuild(); }))
        requestPass();
    return true;
}

// Registration ------------------------------------------------------------------------------

bool SearchEngine::beginSearch(Search* search)
{
    if (isDisposed()) {
        error(QStringLiteral("beginSearch called after dispose"));
        return false;
    }
    std::lock_guard locker(m_lock);
    if (search->objectID().isTemporary()) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, search, timer] {
            m_pendingRegistrations.removeIf([timer](const PendingRegistration& pending) { return pending.timer == timer; });
            timer->deleteLater();
            t(search);
        });
        m_pendingRegistrations.append({search, timer});
        timer->start(registrationDelayMilliseconds);
    } else {
        t(search);
    }
    return true;
}

void SearchEngine::t(Search* search)
{
    if (isDisposed()) {
        error(QStringLiteral("'t:' called after dispose"));
        return;
    }
    store::ObjectID id = search->objectID();
    if (id.isTemporary()) {
        if (!ContextAdditions::save(*m_context)) {
            error(QStringLiteral("exit t:"));
            return;
        }
        id = search->objectID();
    }
    std::lock_guard locker(m_lock);
    std::shared_ptr<SearchTask> task = m_searches.value(id);
    if (task) {
        ++task->count;
    } else {
        task = std::make_shared<SearchTask>();
        task->search = search;
        task->count = 1;
        observeSearch(search);
    }
    task->objectID = id;
    m_searches.insert(id, task);
    requestPass();
}

void SearchEngine::endSearch(Search* search)
{
    if (isDisposed()) {
        error(QStringLiteral("endSearch called after dispose"));
        return;
    }
    std::lock_guard locker(m_lock);
    // A registration that still waits for its save is cancelled rather than left behind.
    const auto pending = std::find_if(m_pendingRegistrations.begin(), m_pendingRegistrations.end(),
                                      [search](const PendingRegistration& registration) { return registration.search == search; });
    if (pending != m_pendingRegistrations.end()) {
        pending->timer->stop();
        pending->timer->deleteLater();
        m_pendingRegistrations.erase(pending);
        return;
    }
    const store::ObjectID id = search->objectID();
    if (id.isTemporary()) {
        error(QStringLiteral("search has temporary ID"));
        return;
    }
    const std::shared_ptr<SearchTask> task = m_searches.value(id);
    if (!task) {
        error(QStringLiteral("search with ID '%@' not found"), id.description());
        return;
    }
    if (--task->count < 1) {
        m_searches.remove(id);
        stopObservingSearch(task->search);
    }
}

void SearchEngine::setWorkerHook(WorkerHook hook)
{
    std::lock_guard locker(m_lock);
    m_workerHook = std::move(hook);
}

void SearchEngine::runWorkerHook(const QString& step)
{
    WorkerHook hook;
    {
        std::lock_guard locker(m_lock);
        hook = m_workerHook;
    }
    if (hook)
        hook(step);
}

int SearchEngine::registrationCount(Search* search)
{
    std::lock_guard locker(m_lock);
    const std::shared_ptr<SearchTask> task = m_searches.value(search->objectID());
    return task ? task->count : 0;
}

bool SearchEngine::hasPendingRegistration(Search* search)
{
    std::lock_guard locker(m_lock);
    return std::any_of(m_pendingRegistrations.cbegin(), m_pendingRegistrations.cend(),
                       [search](const PendingRegistration& registration) { return registration.search == search; });
}

void SearchEngine::refreshSearch(const QString& requester)
{
    if (isDisposed()) {
        error(QStringLiteral("refreshSearch called after dispose"));
        return;
    }
    if (m_context->hasChanges() && !ContextAdditions::save(*m_context)) {
        error(QStringLiteral("exit refreshSearch:%@"), requester);
        return;
    }
    std::lock_guard locker(m_lock);
    requestPass();
}

void SearchEngine::requestPass()
{
    std::lock_guard locker(m_lock);
    // While an index is rebuilt no search can be answered: each says it is still searching.
    if (isRebuildingIndexes()) {
        for (const std::shared_ptr<SearchTask>& task : std::as_const(m_searches))
            announceFetching(task->search, true);
    }
    if (m_pendingSearch)
        return;
    m_pendingSearch = true;
    m_event->set();
}

void SearchEngine::searchFilterUpdatedNotification(const foundation::Notification& notification)
{
    refreshSearch(notification.name);
}

void SearchEngine::observeSearch(Search* search)
{
    foundation::NotificationCenter::defaultCenter().addObserverKey(
        this, Search::filterUpdatedNotificationName, search,
        [this](const foundation::Notification& notification) { searchFilterUpdatedNotification(notification); });
}

void SearchEngine::stopObservingSearch(Search* search)
{
    foundation::NotificationCenter::defaultCenter().removeObserver(this, Search::filterUpdatedNotificationName, search);
}

// Results -----------------------------------------------------------------------------------

void SearchEngine::announceFetching(Search* search, bool fetching)
{
    if (search->isFetching() == fetching)
        return;
    search->willChangeValueForKey(isFetchingKey);
    search->setIsFetching(fetching);
    search->didChangeValueForKey(isFetchingKey);
}

void SearchEngine::setIsFetchingForSearch(Search* search)
{
    if (isDisposed())
        return;
    announceFetching(search, true);
}

void SearchEngine::loadDays(store::Context& context, const DayIDs& ids)
{
    // Days the context does not hold yet are read together rather than one at a time.
    QVariantList missing;
    for (const store::ObjectID& id : ids) {
        const store::ManagedObject* day = context.registeredObject(id);
        if (!day || day->isFault())
            missing.append(QVariant::fromValue(id));
    }
    for (qsizetype first = 0; first < missing.size(); first += valuesPerFetch) {
        try {
            ContextAdditions::fetchObjects(context, Day::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("SELF IN %@"), missing.mid(first, valuesPerFetch)));
        } catch (const foundation::Exception&) {
            // Each day that cannot be read is told of below.
        }
    }
}

void SearchEngine::searchResultsUpdated(const std::shared_ptr<SearchTask>& task, const QSet<store::ObjectID>& result)
{
    if (isDisposed())
        return;
    Search* search = task->search;
    if (search->isDeleted()) {
        error(QStringLiteral("unable to save search result due to search object is deleted"));
        return;
    }
    // Found again as they were: the search holds these days already.
    if (task->applied && task->result == result) {
        clearFlags(search);
        return;
    }
    task->result = result;
    task->applied = true;
    store::Context* context = search->managedObjectContext();
    loadDays(*context, result);
    QList<store::ManagedObject*> days;
    for (const store::ObjectID& id : result) {
        store::ManagedObject* day = context->existingObjectWithID(id);
        if (!day) {
            error(QStringLiteral("day with ID '%@' not found"), id.description());
            continue;
        }
        try {
            day->value(QStringLiteral("date"));
            days.append(day);
        } catch (const foundation::Exception& exception) {
            info(foundation::format(QStringLiteral("invalid search result day: %@"), day->description()));
        }
    }
    try {
        search->setToMany(daysKey, days);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error saving new search results: %@"), exception.description());
    }
    clearFlags(search);
}

void SearchEngine::clearFlags(Search* search)
{
    if (search->isDirty()) {
        search->willChangeValueForKey(isDirtyKey);
        search->setIsDirty(false);
        search->didChangeValueForKey(isDirtyKey);
    }
    announceFetching(search, false);
}

// The worker --------------------------------------------------------------------------------

void SearchEngine::backgroundThread()
{
    while (!m_exitThread.load()) {
        if (!m_event->wait(workerWaitMilliseconds))
            continue;
        if (m_exitThread.load())
            return;
        QList<std::shared_ptr<SearchTask>> tasks;
        {
            std::lock_guard locker(m_lock);
            tasks = m_searches.values();
            m_pendingSearch = false;
        }
        ++m_passCount;
        runWorkerHook(QStringLiteral("pass"));
        // Searches wait until every index can be trusted again.
        if (!rebuildIndexesIfNeeded())
            continue;
        evaluatePass(tasks);
    }
}

void SearchEngine::evaluatePass(const QList<std::shared_ptr<SearchTask>>& tasks)
{
    store::Context context(m_context->sharedCoordinator());
    for (const IndexedKind& kind : IndexedKinds::all())
        index(kind.id)->writeToDisk();
    m_passContext = &context;
    for (const std::shared_ptr<SearchTask>& task : tasks) {
        if (m_exitThread.load())
            break;
        evaluateTask(context, task);
    }
    m_passContext = nullptr;
    m_comparisonResults.endPass();
    context.reset();
}

void SearchEngine::evaluateTask(store::Context& context, const std::shared_ptr<SearchTask>& task)
{
    // Only the flag is read of the main thread's object; it may be asked from any thread.
    if (task->search->isDeleted())
        return;
    try {
        QMetaObject::invokeMethod(this, [this, task] { setIsFetchingForSearch(task->search); }, Qt::QueuedConnection);
        auto* search = dynamic_cast<Search*>(context.existingObjectWithID(task->objectID));
        if (!search)
            throwError(QStringLiteral("unable to get the search object in background context"));
        if (search->isDeleted())
            return;
        Diary* diary = nullptr;
        try {
            diary = search->diary();
        } catch (const foundation::Exception& exception) {
            info(foundation::format(QStringLiteral("unable to update search %@: %@"), search->description(), exception.description()));
            return;
        }
        if (!diary) {
            info(foundation::format(QStringLiteral("unable to update search %@ with nil diary"), search->description()));
            return;
        }
        auto* predicateSearch = dynamic_cast<PredicateSearch*>(search);
        if (!predicateSearch)
            throwError(QStringLiteral("search of type '%@' not implemented"), search->entity().name());
        const store::Predicate predicate = store::Predicate::parse(predicateSearch->predicate());
        DayIDs result;
        if (!predicate.isNull())
            result = fetchInDiary(diary, predicate);
        if (m_exitThread.load())
            return;
        QMetaObject::invokeMethod(this, [this, task, result] { searchResultsUpdated(task, result); }, Qt::QueuedConnection);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error: %@"), exception.description());
    }
}

// Highlights --------------------------------------------------------------------------------

std::optional<SearchHighlight::List> SearchEngine::highlightsForDay(Day* day, Search* search)
{
    auto* predicateSearch = dynamic_cast<PredicateSearch*>(search);
    if (!predicateSearch)
        throwError(QStringLiteral("highlight using search of type '%@' not implemented"), search->entity().name());
    const store::Predicate predicate = store::Predicate::parse(predicateSearch->predicate());
    if (predicate.isNull())
        return SearchHighlight::List();
    return highlightsForDay(day, predicate);
}

// Disposal ----------------------------------------------------------------------------------

void SearchEngine::dispose()
{
    if (!m_thread)
        return;
    {
        std::lock_guard locker(m_lock);
        for (const std::shared_ptr<SearchTask>& task : std::as_const(m_searches))
            stopObservingSearch(task->search);
        m_searches.clear();
        for (const PendingRegistration& pending : std::as_const(m_pendingRegistrations)) {
            pending.timer->stop();
            pending.timer->deleteLater();
        }
        m_pendingRegistrations.clear();
    }
    stopObservingContextSaves();
    m_exitThread = true;
    m_event->set();
    m_thread->join();
    m_thread.reset();
    for (const IndexedKindID kind : {IndexedKindID::Calendar, IndexedKindID::Chat, IndexedKindID::Website, IndexedKindID::News,
                                     IndexedKindID::Text, IndexedKindID::Mail})
        index(kind)->dispose();
    m_comparisonResults.clear();
}
