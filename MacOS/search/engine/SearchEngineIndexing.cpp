// Keeping the full-text indexes in step with the store: after every save of the main context,
// and for objects that never got a document when a store is opened.
#include "SearchEngine.h"

#include "MacOS/search/index/FullTextIndex.h"

#include "Core/model/Day.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QSet>

namespace {

// How many objects of a kind the opening of a store indexes at most (calendar events excepted).
constexpr qint64 catchUpLimit = 20;

} // namespace

QString SearchEngine::urlStringForDay(Day* day)
{
    if (!day)
        return {};
    if (day->objectID().isTemporary()) {
        foundation::Error why;
        if (!day->managedObjectContext()->obtainPermanentIDs({day}, &why)) {
            day->error(QStringLiteral("error obtaining permanent ID for object '%@': %@"), day->description(), why);
            return {};
        }
    }
    if (day->objectID().isTemporary()) {
        day->error(QStringLiteral("ID for object '%@' is still temporary"), day->description());
        return {};
    }
    return day->objectID().uriRepresentation().toString(QUrl::FullyEncoded);
}

bool SearchEngine::updateIndex(FullTextIndex* index, store::ManagedObject* object, bool thatWasDeleted)
{
    const IndexedKind* kind = IndexedKinds::kindOf(*object);
    if (!kind)
        return false;
    const std::optional<qint64> documentID = IndexedKinds::searchIndexID(*object);
    if (thatWasDeleted) {
        if (!documentID)
            return false;
        index->removeDocumentWithID(qint32(*documentID));
        return true;
    }
    if (!IndexedKinds::updateIndexRequired(*object))
        return false;
    Day* day = IndexedKinds::dayOf(*kind, *object);
    if (!day)
        return false;
    IndexedKinds::setUpdateIndexRequired(*object, false);
    const QString address = urlStringForDay(day);
    if (address.isEmpty() && kind->removesOnlyWhenDeleted) {
        error(QStringLiteral("unable to obtain URL for mail item %@: "), object->description());
        return false;
    }
    const std::optional<QString> text = kind->documentText(*object);
    if (address.isEmpty() || !text) {
        if (!documentID)
            return false;
        index->removeDocumentWithID(qint32(*documentID));
        IndexedKinds::setSearchIndexID(*object, std::nullopt);
        return true;
    }
    if (!documentID) {
        const qint64 added = index->addDocumentWithData(address, *text);
        if (added != FullTextIndex::notFound)
            IndexedKinds::setSearchIndexID(*object, added);
        return true;
    }
    const qint64 replaced = index->replaceDocumentWithID(qint32(*documentID), *text);
    if (replaced != FullTextIndex::notFound)
        return true;
    if (kind->addsWhenReplaceFails) {
        const qint64 added = index->addDocumentWithData(address, *text);
        IndexedKinds::setSearchIndexID(*object, added != FullTextIndex::notFound ? std::optional<qint64>(added) : std::nullopt);
    }
    return true;
}

qint32 SearchEngine::updateIndexesForObjects(const QList<store::ManagedObject*>& objects, bool thatWereDeleted)
{
    qint32 count = 0;
    for (store::ManagedObject* object : objects) {
        if (const IndexedKind* kind = IndexedKinds::kindOf(*object)) {
            if (updateIndex(index(kind->id), object, thatWereDeleted))
                ++count;
        }
    }
    return count;
}

void SearchEngine::contextSaved(const store::ChangeSet& changes)
{
    if (isDisposed())
        return;
    stopObservingContextSaves();
    const qint32 count = updateIndexesForObjects(changes.inserted, false) + updateIndexesForObjects(changes.updated, false)
                         + updateIndexesForObjects(changes.deleted, true);
    if (count > 0)
        ContextAdditions::saveAndRollbackOnError(*m_context);
    // Once the indexes and the documents' numbers are stored, so that a pass that read either
    // before does not keep what it found.
    m_comparisonResults.noteSaved(changes);
    observeContextSaves();
}

void SearchEngine::observeContextSaves()
{
    if (m_observingSaves)
        return;
    m_saveConnection = connect(m_context, &store::Context::didSave, this, &SearchEngine::contextSaved);
    m_observingSaves = true;
}

void SearchEngine::stopObservingContextSaves()
{
    if (!m_observingSaves)
        return;
    disconnect(m_saveConnection);
    m_observingSaves = false;
}

// Opening -------------------------------------------------------------------------------------

qint64 SearchEngine::storedHighestDocumentID(const IndexedKind& kind)
{
    store::FetchRequest request;
    request.entity = kind.entityClass().entityIn(m_context);
    request.predicate = store::Predicate::parse(QStringLiteral("searchIndexID != nil"));
    request.sortDescriptors = {{QStringLiteral("searchIndexID"), false}};
    request.fetchLimit = 1;
    const std::optional<QList<store::ManagedObject*>> highest = m_context->execute(request);
    if (!highest || highest->isEmpty())
        return 0;
    return IndexedKinds::searchIndexID(*highest->first()).value_or(0);
}

void SearchEngine::decideRebuilds()
{
    for (const IndexedKind& kind : IndexedKinds::all()) {
        FullTextIndex* fullTextIndex = index(kind.id);
        if (!fullTextIndex->isOpen())
            continue;
        // Numbers the store holds are never given again, whatever the file lost.
        const qint64 stored = storedHighestDocumentID(kind);
        if (fullTextIndex->owner() != m_storeIdentifier || stored > fullTextIndex->highestDocumentID())
            fullTextIndex->setNeedsRebuild();
        fullTextIndex->reserveDocumentIDs(stored);
        if (!fullTextIndex->needsRebuild())
            continue;
        // Made anew here, before any save can add to it; the worker fills it again. It names its
        // store only once it is full, so that a program that ends before leaves it to be rebuilt.
        if (!fullTextIndex->startOver())
            continue;
        store::FetchRequest request;
        request.entity = kind.entityClass().entityIn(m_context);
        if (m_context->count(request).value_or(1) == 0) {
            fullTextIndex->setOwner(m_storeIdentifier);
            fullTextIndex->writeToDisk();
            fullTextIndex->finishRebuild();
        }
    }
}

void SearchEngine::updateIndexForUnindexedObjects()
{
    catchUp(IndexedKinds::kind(IndexedKindID::Text), QStringLiteral("unable to fetch unindexed text elements"));
    catchUp(IndexedKinds::kind(IndexedKindID::Mail), QStringLiteral("unable to fetch unindexed mails"));
    catchUp(IndexedKinds::kind(IndexedKindID::Website), QStringLiteral("unable to fetch unindexed websites"));
    catchUp(IndexedKinds::kind(IndexedKindID::News), QStringLiteral("unable to fetch unindexed news"));
    catchUp(IndexedKinds::kind(IndexedKindID::Chat), QStringLiteral("unable to fetch unindexed chats"));
    catchUpCalendarEvents();
}

void SearchEngine::catchUp(const IndexedKind& kind, const QString& fetchFailureMessage)
{
    FullTextIndex* fullTextIndex = index(kind.id);
    // A rebuild indexes every object of the kind anyway.
    if (fullTextIndex->needsRebuild())
        return;
    // Objects that give no document are passed over, so that they do not keep the others
    // from being indexed opening after opening.
    QList<store::ManagedObject*> candidates;
    try {
        candidates = ContextAdditions::fetchObjectsIdsOnly(*m_context, kind.entityClass(),
                                                           store::Predicate::parse(QStringLiteral("searchIndexID == nil")), true);
    } catch (const foundation::Exception&) {
        throwError(fetchFailureMessage);
    }
    bool updated = false;
    qint64 done = 0;
    for (store::ManagedObject* object : std::as_const(candidates)) {
        if (done >= catchUpLimit)
            break;
        IndexedKinds::setUpdateIndexRequired(*object, true);
        if (updateIndex(fullTextIndex, object, false)) {
            updated = true;
            ++done;
        }
    }
    if (updated)
        fullTextIndex->writeToDisk();
}

void SearchEngine::catchUpCalendarEvents()
{
    const IndexedKind& kind = IndexedKinds::kind(IndexedKindID::Calendar);
    FullTextIndex* fullTextIndex = index(kind.id);
    if (fullTextIndex->needsRebuild())
        return;
    QList<store::ManagedObject*> events;
    try {
        events = ContextAdditions::fetchObjects(*m_context, kind.entityClass(), store::Predicate::parse(QStringLiteral("searchIndexID == nil")));
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error fetching unindexed events: %@"), exception.description());
        return;
    }
    if (events.isEmpty())
        return;
    info(foundation::format(QStringLiteral("there are %d unindexed events"), qint32(events.size())));
    bool updated = false;
    for (store::ManagedObject* event : std::as_const(events)) {
        IndexedKinds::setUpdateIndexRequired(*event, true);
        updated = updateIndex(fullTextIndex, event, false) || updated;
    }
    if (updated)
        fullTextIndex->writeToDisk();
}
