// Rebuilding an index from the store, on the worker, before searches run on it.
#include "SearchEngine.h"

#include "MacOS/search/index/FullTextIndex.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/SearchIndexFile.h"

namespace {

// How many objects go between two looks at the exit flag and two progress reports.
constexpr int rebuildBatch = 500;
// How many new document numbers one save of the worker's context stores.
constexpr qsizetype numbersPerSave = 5000;

} // namespace

bool SearchEngine::isRebuildingIndexes() const
{
    return m_rebuilding.load()
           || std::any_of(m_indexes.cbegin(), m_indexes.cend(), [](const auto& index) { return index && index->needsRebuild(); });
}

void SearchEngine::setRebuildProgress(double progress)
{
    m_rebuildProgress = progress;
    QMetaObject::invokeMethod(this, [this] { Q_EMIT indexRebuildChanged(); }, Qt::QueuedConnection);
}

bool SearchEngine::rebuildIndexesIfNeeded()
{
    QList<const IndexedKind*> kinds;
    for (const IndexedKind& kind : IndexedKinds::all()) {
        if (index(kind.id)->needsRebuild())
            kinds.append(&kind);
    }
    if (kinds.isEmpty())
        return true;
    info(QStringLiteral("rebuilding search indexes"));
    m_rebuilding = true;
    m_comparisonResults.clear();
    {
        std::lock_guard locker(m_lock);
        for (const std::shared_ptr<SearchTask>& task : std::as_const(m_searches))
            QMetaObject::invokeMethod(this, [this, task] { setIsFetchingForSearch(task->search); }, Qt::QueuedConnection);
    }
    setRebuildProgress(0.0);
    store::Context context(m_context->sharedCoordinator());
    qint64 total = 0;
    for (const IndexedKind* kind : std::as_const(kinds)) {
        store::FetchRequest request;
        request.entity = kind->entityClass().entityIn(&context);
        total += context.count(request).value_or(0);
    }
    qint64 done = 0;
    for (const IndexedKind* kind : std::as_const(kinds)) {
        FullTextIndex* fullTextIndex = index(kind->id);
        fullTextIndex->setRebuilding(true);
        runWorkerHook(QStringLiteral("rebuild"));
        // The worker's diary finds the element files where the main thread's does.
        for (store::ManagedObject* diary : ContextAdditions::fetchObjects(context, Diary::staticEntityClass(), store::Predicate()))
            static_cast<Diary*>(diary)->setDataPath(m_dataPath);
        // The index was emptied when the store was opened; one found damaged since is made anew.
        const std::shared_ptr<sources::SearchIndexFile> file = fullTextIndex->file();
        if (!file || file->isDamaged())
            fullTextIndex->startOver();
        if (!m_exitThread.load())
            rebuildIndex(*kind, context, done, total);
        // An index left half full by an ending program does not name its store and is rebuilt
        // at the next opening.
        if (!m_exitThread.load())
            fullTextIndex->setOwner(m_storeIdentifier);
        if (fullTextIndex->writeToDisk() && !m_exitThread.load())
            fullTextIndex->finishRebuild();
        fullTextIndex->setRebuilding(false);
        store::FetchRequest request;
        request.entity = kind->entityClass().entityIn(&context);
        done += context.count(request).value_or(0);
        context.reset();
        if (m_exitThread.load())
            return false;
    }
    m_rebuilding = false;
    setRebuildProgress(1.0);
    info(QStringLiteral("search indexes rebuilt"));
    return true;
}

void SearchEngine::rebuildIndex(const IndexedKind& kind, store::Context& context, qint64 done, qint64 total)
{
    const std::shared_ptr<sources::SearchIndexFile> file = index(kind.id)->file();
    if (!file)
        return;
    // The way to each object's day is read along with the objects, thousands at a time.
    store::FetchRequest request;
    request.entity = kind.entityClass().entityIn(&context);
    request.relationshipKeyPathsForPrefetching = {kind.dayPath};
    foundation::Error why;
    const std::optional<QList<store::ManagedObject*>> fetched = context.execute(request, &why);
    if (!fetched) {
        error(QStringLiteral("unable to rebuild %@: %@"), kind.fileName, why);
        return;
    }
    const QList<store::ManagedObject*>& objects = *fetched;
    QList<QPair<store::ObjectID, qint64>> newDocuments;
    // Many objects share a day; its address is made once.
    QHash<const Day*, QString> dayAddresses;
    qint64 step = 0;
    // The numbers of new documents are written by this context, in parts, so that neither a
    // long transaction nor the main thread carries them.
    auto storeNumbers = [&context, &newDocuments, this](bool finished) {
        if (newDocuments.isEmpty() || (!finished && newDocuments.size() % numbersPerSave != 0))
            return;
        if (!ContextAdditions::save(context))
            error(QStringLiteral("unable to store the numbers of rebuilt documents"));
    };
    for (store::ManagedObject* object : std::as_const(objects)) {
        if (++step % rebuildBatch == 0) {
            if (m_exitThread.load())
                return;
            runWorkerHook(QStringLiteral("rebuild"));
            setRebuildProgress(total > 0 ? double(done + step) / double(total) : 1.0);
        }
        Day* day = IndexedKinds::dayOf(kind, *object);
        if (!day)
            continue;
        const std::optional<QString> text = kind.documentText(*object);
        if (!text)
            continue;
        auto dayAddress = dayAddresses.constFind(day);
        if (dayAddress == dayAddresses.cend())
            dayAddress = dayAddresses.insert(day, FullTextIndex::escapedDayAddress(day->objectID().uriRepresentation().toString(QUrl::FullyEncoded)));
        const QString address = FullTextIndex::documentAddressForEscapedDay(*dayAddress);
        if (const std::optional<qint64> documentID = IndexedKinds::searchIndexID(*object)) {
            file->insertDocumentIfMissing(*documentID, address, *text);
        } else if (const std::optional<qint64> added = file->addDocument(address, *text)) {
            IndexedKinds::setSearchIndexID(*object, *added);
            newDocuments.append({object->objectID(), *added});
            storeNumbers(false);
        }
    }
    storeNumbers(true);
    if (!newDocuments.isEmpty())
        QMetaObject::invokeMethod(this, [this, newDocuments] { storeNewDocumentIDs(newDocuments); }, Qt::QueuedConnection);
}

void SearchEngine::storeNewDocumentIDs(const QList<QPair<store::ObjectID, qint64>>& documents)
{
    if (isDisposed())
        return;
    // The store has the numbers already; only objects this context holds in memory learn them.
    // One indexed meanwhile keeps its own document.
    for (const auto& [id, documentID] : documents) {
        store::ManagedObject* object = m_context->registeredObject(id);
        if (!object || object->isFault() || object->isDeleted() || IndexedKinds::searchIndexID(*object))
            continue;
        object->setPrimitiveValue(QStringLiteral("searchIndexID"), documentID);
    }
}
