// Keeping the full-text indexes in step with the store: after every save of the main context,
// and for objects that never got a document when a store is opened.
#include "SearchEngine.h"

#include "MacOS/search/index/FullTextIndex.h"

#include "Core/model/Day.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QSet>
#include <QTimer>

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
    const std::optional<qint64> documentID = m_unsavedNumbers.numberOf(*object);
    if (thatWasDeleted) {
        m_unsavedNumbers.forget(*object);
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
        m_unsavedNumbers.set(*object, std::nullopt);
        return true;
    }
    if (!documentID) {
        const qint64 added = index->addDocumentWithData(address, *text);
        if (added != FullTextIndex::notFound)
            m_unsavedNumbers.set(*object, added);
        return true;
    }
    const qint64 replaced = index->replaceDocumentWithID(qint32(*documentID), *text);
    if (replaced != FullTextIndex::notFound)
        return true;
    if (kind->addsWhenReplaceFails) {
        const qint64 added = index->addDocumentWithData(address, *text);
        m_unsavedNumbers.set(*object, added != FullTextIndex::notFound ? std::optional<qint64>(added) : std::nullopt);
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

// The new documents' numbers are not saved at once, in a second commit of their own: they go
// with the next save (a collector's next batch, the autosave), or a moment later on their own.
void SearchEngine::contextSaved(const store::ChangeSet& changes)
{
    if (isDisposed())
        return;
    m_unsavedNumbers.forgetStored();
    updateIndexesForObjects(changes.inserted, false);
    updateIndexesForObjects(changes.updated, false);
    updateIndexesForObjects(changes.deleted, true);
    // So that a pass that read the indexes or the numbers before does not keep what it found.
    m_comparisonResults.noteSaved(changes);
    if (!m_unsavedNumbers.isEmpty())
        m_numbersTimer->start();
}

void SearchEngine::saveDocumentNumbers()
{
    m_numbersTimer->stop();
    if (isDisposed() || m_unsavedNumbers.isEmpty())
        return;
    // The objects this save writes need not stay in memory after it. A failed save keeps the
    // numbers in the objects, for the autosave to try again.
    const store::ReleaseScope scope(m_context);
    saveWithDocumentNumbers();
}

bool SearchEngine::saveWithDocumentNumbers()
{
    m_unsavedNumbers.applyToObjects();
    return ContextAdditions::save(*m_context);
}

// The worker finds documents by the numbers the store holds: before a pass, those of the
// documents that this save makes are stored as well.
bool SearchEngine::saveForPass()
{
    return saveWithDocumentNumbers() && (!hasUnsavedDocumentNumbers() || saveWithDocumentNumbers());
}

void SearchEngine::observeContextSaves()
{
    if (m_observingSaves)
        return;
    if (!m_numbersTimer) {
        m_numbersTimer = new QTimer(this);
        m_numbersTimer->setSingleShot(true);
        m_numbersTimer->setInterval(documentNumbersSaveDelay);
        connect(m_numbersTimer, &QTimer::timeout, this, &SearchEngine::saveDocumentNumbers);
    }
    m_saveConnection = connect(m_context, &store::Context::didSave, this, &SearchEngine::contextSaved);
    m_willSaveConnection = connect(m_context, &store::Context::willSave, this, [this] { m_unsavedNumbers.applyToObjects(); });
    m_observingSaves = true;
}

void SearchEngine::stopObservingContextSaves()
{
    if (!m_observingSaves)
        return;
    disconnect(m_saveConnection);
    disconnect(m_willSaveConnection);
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
