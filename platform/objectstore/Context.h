#pragma once

#include "AggregateRequest.h"
#include "Coordinator.h"
#include "FetchRequest.h"
#include "ManagedObject.h"
#include "ObjectHold.h"
#include "Observation.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Exception.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace store {

// A scratch pad of objects on one store: it makes, registers, changes, fetches and saves them.
// Used on the thread that made it; only object identifiers go to other threads.
class Context : public QObject {
    Q_OBJECT
public:
    explicit Context(std::shared_ptr<Coordinator> coordinator, QObject* parent = nullptr);
    ~Context() override;

    Coordinator* persistentStoreCoordinator() const { return m_coordinator.get(); }
    const std::shared_ptr<Coordinator>& sharedCoordinator() const { return m_coordinator; }
    const Model& model() const { return m_coordinator->model(); }

    // A new object of the entity, inserted with a temporary identifier and its default values.
    ManagedObject* insertNewObject(const Entity& entity);
    // The same by entity name; raises for a name the model does not know.
    ManagedObject* insertNewObject(const QString& entityName);
    // Marks the object deleted; the delete rules follow when pending changes are processed.
    void deleteObject(ManagedObject* object);
    // Applies the delete rules and announces what changed since the last announcement.
    void processPendingChanges();

    // Nothing (with the error) when the request cannot be run.
    std::optional<QList<ManagedObject*>> execute(const FetchRequest& request, foundation::Error* error = nullptr);
    std::optional<qint64> count(const FetchRequest& request, foundation::Error* error = nullptr);
    // The identifiers of the distinct objects that a key path of to-one relationships leads to
    // from the objects the request finds (an empty path: those objects themselves), in no
    // particular order; the request's order and limit do not apply. Read in the store without
    // making any object, unless changes not yet saved here could alter the answer.
    std::optional<QList<ObjectID>> fetchObjectIDs(const FetchRequest& request, const QString& keyPath, foundation::Error* error = nullptr);
    // The objects the request finds, summed up: one row per group (a single row without
    // grouping columns), each holding the columns' results in order; the rows in no particular
    // order. Worked out in the store without making any object, unless changes not yet saved
    // here could alter the answer.
    std::optional<QList<QVariantList>> aggregate(const AggregateRequest& request, foundation::Error* error = nullptr);

    // The registered object, or a new fault for a permanent identifier; no reading.
    ManagedObject* objectWithID(const ObjectID& id);
    // The object when its row exists (read when needed); null otherwise.
    ManagedObject* existingObjectWithID(const ObjectID& id, foundation::Error* error = nullptr);
    ManagedObject* registeredObject(const ObjectID& id) const { return handedOut(m_registered.value(id)); }
    // Gives the objects permanent identifiers before they are saved.
    bool obtainPermanentIDs(const QList<ManagedObject*>& objects, foundation::Error* error = nullptr);

    bool hasChanges() const;
    QList<ManagedObject*> registeredObjects() const { return handedOut(m_registered.values()); }
    QList<ManagedObject*> insertedObjects() const;
    QList<ManagedObject*> updatedObjects() const;
    QList<ManagedObject*> deletedObjects() const;

    // Writes every change in one transaction. On failure every change stays in the context and
    // the store file is as it was.
    bool save(foundation::Error* error = nullptr);
    // Drops every unsaved change.
    void rollback();
    // Forgets every object; pointers to them become invalid.
    void reset();

    // Kept for callers that set it; this layer keeps no row cache that could go stale.
    double stalenessInterval() const { return m_stalenessInterval; }
    void setStalenessInterval(double seconds) { m_stalenessInterval = seconds; }

    // How many objects the context holds in memory now.
    qsizetype registeredObjectCount() const { return m_registered.size(); }
    // Ends with the context or its reset; holds on its objects watch it.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Editors of the user interface register how to commit their pending edits.
    void setEditorCommitHook(std::function<bool()> hook) { m_editorCommitHook = std::move(hook); }
    bool commitEditing() const { return !m_editorCommitHook || m_editorCommitHook(); }

    QString description() const;

Q_SIGNALS:
    // Sent at the start of every save, before the changes are processed: what a handler
    // changes is written with the save. Listeners of these signals may read and change objects
    // but keep none beyond the call that they do not observe or hold (ObjectHold).
    void willSave();
    void objectsDidChange(const store::ChangeSet& changes);
    void didSave(const store::ChangeSet& changes);

private:
    friend class ManagedObject;
    friend class ObjectHold;
    friend class ReleaseScope;

    struct JoinChange {
        const JoinTable* table = nullptr;
        ManagedObject* source = nullptr;
        ManagedObject* target = nullptr;
        friend bool operator==(const JoinChange& a, const JoinChange& b)
        {
            return a.table == b.table && a.source == b.source && a.target == b.target;
        }
        friend size_t qHash(const JoinChange& change, size_t seed = 0) { return qHashMulti(seed, change.table, change.source, change.target); }
    };

    ManagedObject* makeObject(const Entity& entity, const ObjectID& id);
    const EntityClass& classForEntity(const Entity& entity) const;
    const QString& storeIdentifier();
    void registerObject(ManagedObject* object);
    // Files an inserted, updated or deleted object under its entity, for the fetches.
    void notePending(ManagedObject* object) { m_pendingByEntity[&object->entity()].insert(object); }
    void scheduleProcessing();
    void objectDidChange(ManagedObject* object);
    void recordJoinChange(const Relationship& relationship, ManagedObject* owner, ManagedObject* member, bool added);
    void propagateDeletions();
    void applyDeleteRules(ManagedObject* object);
    ChangeSet takeUnprocessedChanges();
    void forgetChanges();
    ObserverTable& observers() { return *m_observers; }
    // Delivers an announcement; the objects it names go to the observers.
    void announce(const Change& change);

    // Releasing (ContextRelease.cpp). Code outside a release scope (observers included) may
    // keep what it gets: an object handed to it stays registered for good.
    bool handsOut() const { return m_releaseScopes == 0 || m_announcing > 0; }
    ManagedObject* handedOut(ManagedObject* object) const;
    const QList<ManagedObject*>& handedOut(const QList<ManagedObject*>& objects) const;
    void beginReleaseScope();
    void endReleaseScope();
    void noteUnheld(ManagedObject* object);
    // Whether the object must stay now but may go later.
    bool keepsForNow(const ManagedObject* object) const;
    void releaseUnheldObjects();
    void freeObject(ManagedObject* object);
    // Lets go of every object; relationships first, while all objects still live.
    void freeAllObjects();
    // What insertedObjects() and its siblings give, without handing it out.
    QList<ManagedObject*> unsavedInsertedObjects() const;
    QList<ManagedObject*> unsavedUpdatedObjects() const;
    QList<ManagedObject*> unsavedDeletedObjects() const;

    // Reading (ContextFetch.cpp).
    std::optional<QList<ManagedObject*>> fetch(const FetchRequest& request, foundation::Error* error);
    // Runs one query with the values bound and hands each row to the handler until it answers
    // false. False, with the error, when the query cannot be prepared or run. A query whose
    // text never varies keeps its prepared statement; one whose text mostly repeats keeps it
    // while it is among the recently used.
    enum class Statements { OneUse, Kept, Recent };
    bool readRows(const QString& sql, const QVariantList& bindings, const std::function<bool(const sqlite::Statement& row)>& handler,
                  foundation::Error* error, Statements statements = Statements::OneUse);
    bool readObjects(const QString& sql, const QVariantList& bindings, QList<ManagedObject*>& objects, foundation::Error* error);
    ManagedObject* objectForRow(const sqlite::Statement& row, const QString& storeIdentifier, QList<ManagedObject*>& awoken);
    void fireFault(ManagedObject* object);
    void prefetch(const QList<ManagedObject*>& objects, const QStringList& keyPaths);
    ManagedObject* objectForKey(const Entity& entity, qint64 key);
    ManagedObject* findExistingObject(const ObjectID& id, foundation::Error* error);
    void loadToMany(ManagedObject* owner, const Relationship& relationship);
    // Whether a to-many that is not loaded holds no member, asked of the store; nothing when
    // only loading it can tell.
    std::optional<bool> storedToManyIsEmpty(const ManagedObject* owner, const Relationship& relationship);
    std::optional<QList<ObjectID>> objectIDsInMemory(const FetchRequest& request, const QStringList& path, foundation::Error* error);
    std::optional<QList<QVariantList>> aggregateInMemory(const AggregateRequest& request, foundation::Error* error);
    QList<ManagedObject*> pendingObjects(const QList<const Entity*>& entities) const;
    void sortInMemory(QList<ManagedObject*>& objects, const QList<SortDescriptor>& sortDescriptors) const;

    // Writing (ContextSave.cpp).
    bool validateChanges(foundation::Error* error);
    bool writeChanges(SqliteStore& store, QHash<ManagedObject*, qint64>& newKeys, foundation::Error* error);
    bool assignKeys(SqliteStore& store, const QList<ManagedObject*>& objects, QHash<ManagedObject*, qint64>& newKeys, foundation::Error* error);
    void applyKeys(const QHash<ManagedObject*, qint64>& newKeys);

    std::shared_ptr<Coordinator> m_coordinator;
    QString m_storeIdentifier;
    std::unordered_map<ManagedObject*, std::unique_ptr<ManagedObject>> m_owned;
    QHash<ObjectID, ManagedObject*> m_registered;
    ObjectSet m_inserted;
    ObjectSet m_updated;
    ObjectSet m_deleted;
    ObjectSet m_unprocessedInserted;
    ObjectSet m_unprocessedUpdated;
    ObjectSet m_unprocessedDeleted;
    QHash<JoinChange, bool> m_joinChanges; // true: row added, false: row removed
    // The objects of the three sets above by entity, so that a fetch looks at those of its
    // entities only, however many others wait to be saved.
    QHash<const Entity*, ObjectSet> m_pendingByEntity;
    std::shared_ptr<ObserverTable> m_observers;
    std::function<bool()> m_editorCommitHook;
    double m_stalenessInterval = 10.0;
    bool m_processingScheduled = false;
    bool m_processing = false;
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
    int m_releaseScopes = 0;
    int m_announcing = 0;
    // Releasable objects to look at when the outermost scope ends.
    QSet<ManagedObject*> m_releaseCandidates;
};

// While a release scope is open, the objects that its context reads or makes for the first
// time belong to the scope: when the outermost scope ends, and at the end of every later one,
// those that nobody holds leave the context, and a later read gives a new object with the
// stored values. Held are objects with unsaved changes or unstored transient state, objects
// someone observes or holds (ObjectHold), those that the relationships of staying objects lead
// to, and every object handed to code outside a scope or to an observer. For code that writes
// many objects in small transactions and keeps none of them: its memory grows with one
// transaction, not with all it writes.
class ReleaseScope {
public:
    explicit ReleaseScope(Context* context);
    ReleaseScope(ReleaseScope&& other) noexcept;
    ReleaseScope& operator=(ReleaseScope&&) = delete;
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;
    ~ReleaseScope();

private:
    QPointer<Context> m_context;
};

// The insert of an entity class's constructor: an object of exactly that class.
template <class T>
T* insertObjectOfClass(Context* context)
{
    ManagedObject* object = context->insertNewObject(T::staticEntityClass().name());
    T* typed = dynamic_cast<T*>(object);
    if (!typed)
        throw foundation::Exception(QStringLiteral("NSInternalInconsistencyException"),
                                    QStringLiteral("the model does not make objects of class %1").arg(T::staticEntityClass().name()));
    return typed;
}

} // namespace store
