#pragma once

#include "MacOS/search/SearchHighlight.h"
#include "ComparisonResults.h"
#include "DayPaths.h"
#include "SearchTask.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/search/index/IndexedKinds.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/foundation/Disposable.h"
#include "platform/objectstore/Predicate.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Day;
class Diary;
class FullTextIndex;
class KSAutoResetEvent;
class KSThread;
class QTimer;
class Search;

namespace foundation {
struct Notification;
}
namespace store {
class Context;
class ManagedObject;
struct ChangeSet;
} // namespace store

// Keeps the saved searches of the open diary up to date, and the six full-text indexes of its
// store directory in step with every save of the store's context. Views register the searches
// they show; a worker thread evaluates every registered search in a context of its own after
// each change and hands the days found back to the main thread, where they replace the
// search's days. The day page asks on the main thread which elements of a day matched.
//
// An index that was missing, damaged, left behind by a program that ended before it committed,
// or written for another store is rebuilt from the store by the worker before any search runs;
// meanwhile searches stay "fetching" and the engine tells how far the rebuild has come.
class SearchEngine : public QObject,
                     public LoggingAdditions,
                     public foundation::Disposable,
                     public StoreSearchEngine,
                     public DayHighlightsSource {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SearchEngine(QObject* parent = nullptr);
    ~SearchEngine() override;

    bool initWithPath(const QString& storeDirectory, store::Context* context) override;

    // Registration (main thread).
    bool beginSearch(Search* search);
    void t(Search* search);
    void endSearch(Search* search);
    void refreshSearch(const QString& requester);
    void searchFilterUpdatedNotification(const foundation::Notification& notification);
    void setIsFetchingForSearch(Search* search);
    void searchResultsUpdated(const std::shared_ptr<SearchTask>& task, const DayIDs& result);

    // Highlights of one day (main thread); nothing when the day does not satisfy the search.
    std::optional<SearchHighlight::List> highlightsForDay(Day* day, Search* search) override;

    // The indexes (SearchEngineIndexing.cpp).
    FullTextIndex* index(IndexedKindID kind) const { return m_indexes[size_t(kind)].get(); }
    static QString urlStringForDay(Day* day);
    bool updateIndex(FullTextIndex* index, store::ManagedObject* object, bool thatWasDeleted);
    qint32 updateIndexesForObjects(const QList<store::ManagedObject*>& objects, bool thatWereDeleted);
    void updateIndexForUnindexedObjects();
    void contextSaved(const store::ChangeSet& changes);

    // Rebuilding (SearchEngineRebuild.cpp). True while any index is rebuilt; the fraction of
    // the rebuild done, from 0 to 1.
    bool isRebuildingIndexes() const;
    double rebuildProgress() const { return m_rebuildProgress.load(); }

    // Evaluation over a whole diary (worker), giving the identifiers of the days found, and over
    // one day (main thread) (SearchEnginePredicate.cpp and one file per key).
    using WholeDiaryEvaluator = DayIDs (SearchEngine::*)(Diary*, const store::Predicate&);
    DayIDs fetchInDiary(Diary* diary, const store::Predicate& predicate);
    DayIDs fetchInDiaryCompoundPredicate(Diary* diary, const store::Predicate& predicate);
    DayIDs fetchInDiaryComparisonPredicate(Diary* diary, const store::Predicate& predicate);
    std::optional<SearchHighlight::List> highlightsForDay(Day* day, const store::Predicate& predicate);
    std::optional<SearchHighlight::List> highlightsForDayUsingCompoundPredicate(Day* day, const store::Predicate& predicate);
    std::optional<SearchHighlight::List> highlightsForDayUsingComparisonPredicate(Day* day, const store::Predicate& predicate);
    QString stringOrderOperatorType(store::ComparisonOperator type) const;

    DayIDs fetchInDiaryByDate(Diary* diary, const store::Predicate& predicate);
    std::optional<SearchHighlight::List> highlightsOfDayByDate(Day* day, const store::Predicate& predicate);
    DayIDs fetchInDiaryByFeeling(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForFeelingOfDay(Day* day, const store::Predicate& predicate);
    DayIDs fetchInDiaryByPageContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForPageOfDay(Day* day, const QString& text);

    // The contains evaluators: full-text kinds (SearchEngineFullTextContains.cpp).
    DayIDs fetchInDiaryByTextContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForTextOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByEmailsContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForMailsOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByWebsitesContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForWebsitesOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByNewsContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForNewsOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByChatsContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForChatsOfDay(Day* day, const QString& text);
    DayIDs fetchCalendarEventsInDiary(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForCalendarEventsOfDay(Day* day, const QString& text);

    // The contains evaluators: named records (SearchEngineNameContains.cpp).
    DayIDs fetchInDiaryByTopicContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForTopicsOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByContactsContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForContactsOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByApplicationsContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForApplicationsOfDay(Day* day, const QString& text);
    DayIDs fetchInDiaryByPlacesContains(Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForPlacesOfDay(Day* day, const QString& text);

    void dispose() override;

    // What tells the members of each contains family apart.
    struct FullTextContainsKind;
    struct NameContainsKind;

    // For tests: called on the worker between the steps of a pass ("pass", "rebuild").
    using WorkerHook = std::function<void(const QString& step)>;
    void setWorkerHook(WorkerHook hook);
    // How many registrations of the search there are, and whether one waits for its save.
    int registrationCount(Search* search);
    bool hasPendingRegistration(Search* search);
    // Passes the worker began, for tests of coalescing.
    int passCount() const { return m_passCount.load(); }
    // Comparisons the worker's passes evaluated rather than took from an earlier pass.
    int evaluatedComparisonCount() const { return m_evaluatedComparisons.load(); }

Q_SIGNALS:
    // Main thread: a rebuild began, went on or ended.
    void indexRebuildChanged();

private:
    struct PendingRegistration {
        Search* search;
        QTimer* timer;
    };
    bool isDisposed() const { return m_exitThread.load(); }
    void requestPass();
    void backgroundThread();
    void evaluatePass(const QList<std::shared_ptr<SearchTask>>& tasks);
    void evaluateTask(store::Context& context, const std::shared_ptr<SearchTask>& task);
    void observeSearch(Search* search);
    void stopObservingSearch(Search* search);
    void observeContextSaves();
    void stopObservingContextSaves();
    void announceFetching(Search* search, bool fetching);
    // Runs a copy of the hook, so that the test may set another meanwhile.
    void runWorkerHook(const QString& step);
    void loadDays(store::Context& context, const DayIDs& ids);
    void clearFlags(Search* search);

    // Indexing helpers.
    qint64 storedHighestDocumentID(const IndexedKind& kind);
    void decideRebuilds();
    void catchUp(const IndexedKind& kind, const QString& fetchFailureMessage);
    void catchUpCalendarEvents();

    // Rebuilding (worker).
    bool rebuildIndexesIfNeeded();
    void rebuildIndex(const IndexedKind& kind, store::Context& context, qint64 done, qint64 total);
    void storeNewDocumentIDs(const QList<QPair<store::ObjectID, qint64>>& documents);
    void setRebuildProgress(double progress);

    // A pass takes a comparison's days from an earlier pass unless a save since could change
    // them; other callers always evaluate.
    DayIDs reusedOrFetched(const QString& keyPath, WholeDiaryEvaluator evaluator, Diary* diary, const store::Predicate& predicate);

    // The contains families.
    DayIDs fetchFullTextContains(const FullTextContainsKind& kind, Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForFullTextContains(const FullTextContainsKind& kind, Day* day, const QString& text);
    DayIDs fetchNameContains(const NameContainsKind& kind, Diary* diary, const store::Predicate& predicate);
    SearchHighlight::List highlightsForNameContains(const NameContainsKind& kind, Day* day, const QString& text);
    QString checkedContainsText(const store::Predicate& predicate, const QString& unsupportedMessage, const QString& invalidValueMessage) const;

    std::array<std::unique_ptr<FullTextIndex>, 6> m_indexes;
    store::Context* m_context = nullptr;
    QString m_storeIdentifier;
    QString m_dataPath;
    std::recursive_mutex m_lock;
    QHash<store::ObjectID, std::shared_ptr<SearchTask>> m_searches;
    QList<PendingRegistration> m_pendingRegistrations;
    std::shared_ptr<KSThread> m_thread;
    std::unique_ptr<KSAutoResetEvent> m_event;
    std::atomic<bool> m_exitThread = false;
    bool m_pendingSearch = false;
    bool m_observingSaves = false;
    QMetaObject::Connection m_saveConnection;
    std::atomic<bool> m_rebuilding = false;
    std::atomic<double> m_rebuildProgress = 0.0;
    std::atomic<int> m_passCount = 0;
    std::atomic<int> m_evaluatedComparisons = 0;
    ComparisonResults m_comparisonResults;
    // The worker's context while it evaluates a pass.
    std::atomic<store::Context*> m_passContext = nullptr;
    WorkerHook m_workerHook;
};
