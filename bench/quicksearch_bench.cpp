// The toolbar's search on the ten-year diary, in the program's own main window, each figure
// beside its floor in the same run: from the search field's action to the days found listed on
// the search page (a common and a rare word), beside the search engine evaluating the same
// predicate alone, the same days found in plain SQL and the raw FTS5 queries of the word on the
// six index files; and the longest turn of the main thread while the user types a word into the
// field until its days are listed.
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "SearchFloor.h"
#include "SharedBenchDiary.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/page/ElementViewClasses.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/index/FullTextIndex.h"
#include "MacOS/search/index/IndexedKinds.h"
#include "MacOS/search/navigation/MainWindowQuickNavigationController.h"
#include "MacOS/search/page/SearchResultViewController.h"
#include "MacOS/search/page/SearchTemporaryEditViewController.h"
#include "MacOS/search/page/SearchViewController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/mainwindow/SearchTextField.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/ArrayController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/FullTextTokenizer.h"
#include "platform/sources/SearchIndexFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Shared {
    std::unique_ptr<DiaryDatabaseController> database;
    std::unique_ptr<MainWindowController> window;
    QString storeDirectory;
    QStringList words;
    // One read-only connection per index file, with the word splitter, for the floor.
    std::vector<sqlite3*> indexConnections;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

const QString& wordFor(const benchmark::State& state)
{
    return shared().words.at(std::size_t(state.range(0)));
}

void labelWord(benchmark::State& state)
{
    state.SetLabel((state.range(0) == 0 ? QStringLiteral("common '%1'") : QStringLiteral("rare '%1'")).arg(wordFor(state)).toStdString());
}

void processEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

SearchViewController* shownSearchPage()
{
    return qobject_cast<SearchViewController*>(shared().window->containerView()->currentViewController());
}

// The search page shows the days its search found: the engine handed them over and the result
// list holds them all.
bool resultsShown()
{
    SearchViewController* page = shownSearchPage();
    Search* search = page ? page->search() : nullptr;
    if (!search || search->isDirty() || search->isFetching())
        return false;
    return page->searchResultViewController()->arrayController()->arrangedObjects().size() == search->days().size();
}

// The field emptied: the sidebar's day comes back. The temporary search is left on a word of
// no day, evaluated, so that the next search is one the engine has not answered yet.
void endQuickSearch()
{
    SearchTextField* field = shared().window->searchField();
    field->setText(QStringLiteral("zzzzqqqq"));
    shared().window->search();
    processEventsUntil(resultsShown);
    field->setText(QString());
    shared().window->search();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the field's action to the days listed; and the longest turn of the main thread meanwhile.
void BM_QuickSearchResultsShown(benchmark::State& state)
{
    labelWord(state);
    benchdiary::MainThreadTurns turns;
    double longestTurn = 0;
    qint64 days = 0;
    endQuickSearch();
    for (auto _ : state) {
        shared().window->searchField()->setText(wordFor(state));
        turns.start();
        const Clock::time_point start = Clock::now();
        shared().window->search();
        processEventsUntil(resultsShown);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        turns.stop();
        longestTurn = std::max(longestTurn, turns.longestMs());
        days = shownSearchPage()->search()->days().size();
        state.PauseTiming();
        endQuickSearch();
        state.ResumeTiming();
    }
    state.counters["days"] = double(days);
    state.counters["longest_turn_ms"] = longestTurn;
}

// The engine alone, as its worker evaluates the quick search's predicate: in a context of its
// own, over the whole diary.
void BM_QuickSearchResultsShown_Engine(benchmark::State& state)
{
    labelWord(state);
    auto* engine = qobject_cast<SearchEngine*>(shared().database->searchEngine());
    const store::Predicate predicate = store::Predicate::parse(QStringLiteral("Page CONTAINS %@"), {wordFor(state)});
    qsizetype days = 0;
    for (auto _ : state) {
        store::Context context(shared().database->context()->sharedCoordinator());
        auto* diary = ContextAdditions::fetchObjectOf<Diary>(context, store::Predicate());
        days = engine->fetchInDiary(diary, predicate).size();
    }
    state.counters["days"] = double(days);
}

// What no search can beat: the word's match expression on each of the six index files.
void BM_QuickSearchResultsShown_Floor(benchmark::State& state)
{
    labelWord(state);
    const QByteArray expression = sources::SearchIndexFile::matchExpression(wordFor(state)).toUtf8();
    for (auto _ : state) {
        qint64 documents = 0;
        for (sqlite3* connection : shared().indexConnections) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(connection, "SELECT rowid FROM docs WHERE docs MATCH ?", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, expression.constData(), int(expression.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                ++documents;
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(documents);
    }
}

// The floor the search engine is held to: plain SQL over the store with the index files
// attached, the word's documents joined to their elements and days, answering the distinct days
// of the whole page.
void BM_QuickSearchResultsShown_SqlFloor(benchmark::State& state)
{
    labelWord(state);
    static benchdiary::SearchFloor floor(shared().storeDirectory);
    const QString& word = wordFor(state);
    const QString sql = benchdiary::SearchFloor::daysOf(QStringLiteral("Page"), sources::SearchIndexFile::matchExpression(word),
                                                        QLatin1Char('%') + word + QLatin1Char('%'));
    qsizetype days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = floor.days(sql).size());
    state.counters["days"] = double(days);
}

// A word typed key by key, at a quick typist's pace, into the field of the open search page:
// the longest turn of the main thread from the first key until the word's days are listed, and
// the time from the last key until then (the field waits for a pause in the typing first).
void BM_TypingIntoTheSearchField(benchmark::State& state)
{
    labelWord(state);
    SearchTextField* field = shared().window->searchField();
    benchdiary::MainThreadTurns turns;
    double longestTurn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A search page is up, as when the user types a second word.
        field->setText(QStringLiteral("zzzzqqqq"));
        shared().window->search();
        processEventsUntil(resultsShown);
        field->selectAll();
        turns.start();
        state.ResumeTiming();
        for (const QChar letter : wordFor(state)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(field, &press);
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 90)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const Clock::time_point lastKey = Clock::now();
        SearchViewController* page = shownSearchPage();
        processEventsUntil([page, &state] {
            return page && dynamic_cast<PredicateSearch*>(page->search())->title() == wordFor(state) && resultsShown();
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - lastKey).count());
        turns.stop();
        longestTurn = std::max(longestTurn, turns.longestMs());
        state.PauseTiming();
        endQuickSearch();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestTurn;
}

// The word of the texts that the fewest days hold, among the longer ones.
QString rareTextWord(sqlite3* textIndex)
{
    if (sqlite3_exec(textIndex, "CREATE VIRTUAL TABLE temp.words USING fts5vocab(main, docs, 'row')", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(textIndex, "SELECT term FROM temp.words WHERE length(term) > 6 AND term GLOB '[a-z]*' ORDER BY doc, term LIMIT 1", -1,
                       &statement, nullptr);
    QString word;
    if (sqlite3_step(statement) == SQLITE_ROW)
        word = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return word;
}

} // namespace

BENCHMARK(BM_QuickSearchResultsShown)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_QuickSearchResultsShown_Engine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchResultsShown_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchResultsShown_SqlFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingIntoTheSearchField)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    // The main window with the program's sidebar, pages and element views.
    foundation::ClassRegistry& classes = foundation::ClassRegistry::shared();
    classes.registerClass<DayViewController>();
    registerElementViewClasses(classes);
    classes.registerClass<SearchEngine>();
    classes.registerClass<SearchViewController>();
    classes.registerClass<SearchTemporaryEditViewController>();
    classes.registerClass<SelectionViewController>();
    classes.registerClass<MainWindowQuickNavigationController>();
    benchmark::Initialize(&argc, argv);

    Shared& bench = shared();
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
    QDir().mkpath(support);
    bench.storeDirectory = benchdiary::SharedBenchDiary::copyOfTenYearDiary(support + QStringLiteral("/Database.noindex"));
    bench.database = std::make_unique<DiaryDatabaseController>();
    if (!bench.database->loadDatabase()) {
        fprintf(stderr, "the diary could not be loaded\n");
        return 1;
    }
    // The generated diary has no index files: the engine builds them before it answers.
    auto* engine = qobject_cast<SearchEngine*>(bench.database->searchEngine());
    processEventsUntil([engine] { return !engine->isRebuildingIndexes() && engine->rebuildProgress() >= 1.0; });
    QCoreApplication::processEvents();
    for (const IndexedKind& kind : IndexedKinds::all())
        engine->index(kind.id)->writeToDisk();
    for (const IndexedKind& kind : IndexedKinds::all()) {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(QDir(bench.storeDirectory).filePath(kind.fileName).toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
        sources::FullTextTokenizer::registerWith(connection);
        bench.indexConnections.push_back(connection);
    }
    bench.words = {QStringLiteral("garden"), rareTextWord(bench.indexConnections.front())};

    bench.window = std::make_unique<MainWindowController>(bench.database.get());
    bench.window->showWindow();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bench.window->dispose();
    bench.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (sqlite3* connection : bench.indexConnections)
        sqlite3_close(connection);
    bench.database->unloadDatabase();
    bench.database.reset();
    return 0;
}
