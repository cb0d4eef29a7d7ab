// The search engine on the shared ten-year diary, each figure beside its floor: building the six
// full-text indexes from the store beside inserting the same documents into FTS5 alone, and
// searches (text, mail, all six indexes, the whole page; a common and a rare word) and the
// re-evaluation of five saved searches after one save beside the same full-text queries joined in
// SQL to what holds the documents, their elements and days (the floor), and beside the bare
// full-text queries on the index files (RawFts).
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "SearchFloor.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/index/FullTextIndex.h"
#include "MacOS/search/index/IndexedKinds.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/FullTextTokenizer.h"
#include "platform/sources/SearchIndexFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <type_traits>

namespace {

struct Bench {
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
    std::unique_ptr<SearchEngine> engine;
    // The documents of every index as the rebuild read them, for the floor of the build.
    std::array<QStringList, 6> documents;
    QString commonWord = QStringLiteral("garden");
    QString rareWord;
    double buildSeconds = 0;
};

Bench& bench()
{
    static Bench shared;
    return shared;
}

// Waits as the program's main thread does, asleep between events, so that the thread does not
// take a core from the worker it waits for; a short tick looks at the condition now and then.
void waitUntil(const std::function<bool()>& condition)
{
    QTimer tick;
    tick.start(1);
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Reads every document text of the store, as the rebuild does.
void collectDocuments()
{
    store::Context context(bench().diary->context().sharedCoordinator());
    for (const IndexedKind& kind : IndexedKinds::all()) {
        for (store::ManagedObject* diary : ContextAdditions::fetchObjects(context, Diary::staticEntityClass(), store::Predicate()))
            static_cast<Diary*>(diary)->setDataPath(bench().diary->diary()->dataPath());
        QStringList& texts = bench().documents[size_t(kind.id)];
        for (store::ManagedObject* object : ContextAdditions::fetchObjects(context, kind.entityClass(), store::Predicate())) {
            if (IndexedKinds::dayOf(kind, *object)) {
                if (const std::optional<QString> text = kind.documentText(*object))
                    texts.append(*text);
            }
        }
        context.reset();
    }
}

// The raw queries: one connection per index file with the word splitter, the match
// expression bound, the numbers read.
class RawIndexes {
public:
    RawIndexes()
    {
        for (const IndexedKind& kind : IndexedKinds::all()) {
            sqlite3* connection = nullptr;
            sqlite3_open_v2(QDir(bench().diary->directory()).filePath(kind.fileName).toUtf8().constData(), &connection, SQLITE_OPEN_READONLY,
                            nullptr);
            sources::FullTextTokenizer::registerWith(connection);
            m_connections[size_t(kind.id)] = connection;
        }
    }
    ~RawIndexes()
    {
        for (sqlite3* connection : m_connections)
            sqlite3_close(connection);
    }
    qint64 query(IndexedKindID kind, const QString& word)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_connections[size_t(kind)], "SELECT rowid FROM docs WHERE docs MATCH ?", -1, &statement, nullptr);
        const QByteArray expression = sources::SearchIndexFile::matchExpression(word).toUtf8();
        sqlite3_bind_text(statement, 1, expression.constData(), int(expression.size()), SQLITE_TRANSIENT);
        qint64 rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows += sqlite3_column_int64(statement, 0) > 0 ? 1 : 0;
        sqlite3_finalize(statement);
        return rows;
    }

private:
    std::array<sqlite3*, 6> m_connections{};
};

RawIndexes& raw()
{
    static RawIndexes indexes;
    return indexes;
}

benchdiary::SearchFloor& joined()
{
    static benchdiary::SearchFloor floor(bench().diary->directory());
    return floor;
}

const QStringList sixIndexKeys = {QStringLiteral("Text"), QStringLiteral("Emails"), QStringLiteral("Websites"),
                                  QStringLiteral("News"), QStringLiteral("Chats"), QStringLiteral("Calendar")};

// The distinct days of the keys' matches for the word, in SQL.
qint64 floorDays(const QStringList& keys, const QString& word)
{
    const QString match = sources::SearchIndexFile::matchExpression(word);
    QStringList parts;
    for (const QString& key : keys)
        parts.append(benchdiary::SearchFloor::daysOf(key, match, QLatin1Char('%') + word + QLatin1Char('%')));
    return joined().days(parts.join(QStringLiteral(" UNION "))).size();
}

const QString& wordFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? bench().commonWord : bench().rareWord;
}

void labelWord(benchmark::State& state)
{
    state.SetLabel((state.range(0) == 0 ? QStringLiteral("common '%1'") : QStringLiteral("rare '%1'")).arg(wordFor(state)).toStdString());
}

// As the worker evaluates: in a context of its own, made for the pass.
using WholeDiaryEvaluator = decltype(&SearchEngine::fetchInDiaryByTextContains);

qint64 searchDays(const QList<WholeDiaryEvaluator>& evaluators, const QString& word)
{
    store::Context context(bench().diary->context().sharedCoordinator());
    auto* diary = ContextAdditions::fetchObjectOf<Diary>(context, store::Predicate());
    const store::Predicate predicate = store::Predicate::parse(QStringLiteral("Text CONTAINS %@"), {word});
    std::invoke_result_t<WholeDiaryEvaluator, SearchEngine*, Diary*, const store::Predicate&> days;
    for (const auto evaluator : evaluators)
        days.unite((bench().engine.get()->*evaluator)(diary, predicate));
    return days.size();
}

const QList<IndexedKindID> allSix = {IndexedKindID::Text, IndexedKindID::Mail, IndexedKindID::Website,
                                     IndexedKindID::News, IndexedKindID::Chat, IndexedKindID::Calendar};

void BM_BuildIndexes(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(bench().buildSeconds);
    qint64 documents = 0;
    for (const QStringList& texts : bench().documents)
        documents += texts.size();
    state.counters["documents"] = double(documents);
}

void BM_BuildIndexes_Floor(benchmark::State& state)
{
    QTemporaryDir directory;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<sources::SearchIndexFile>> files;
        for (const IndexedKind& kind : IndexedKinds::all())
            files.push_back(sources::SearchIndexFile::create(directory.filePath(kind.fileName)));
        state.ResumeTiming();
        for (const IndexedKind& kind : IndexedKinds::all()) {
            sources::SearchIndexFile& file = *files[size_t(kind.id)];
            for (const QString& text : bench().documents[size_t(kind.id)])
                file.addDocument(QStringLiteral("x-vorad://floor/day"), text);
            file.flush();
        }
    }
}

void BM_TextSearch(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = searchDays({&SearchEngine::fetchInDiaryByTextContains}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_TextSearch_Floor(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = floorDays({QStringLiteral("Text")}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_TextSearch_RawFts(benchmark::State& state)
{
    labelWord(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().query(IndexedKindID::Text, wordFor(state)));
}

void BM_MailSearch(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = searchDays({&SearchEngine::fetchInDiaryByEmailsContains}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_MailSearch_Floor(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = floorDays({QStringLiteral("Emails")}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_MailSearch_RawFts(benchmark::State& state)
{
    labelWord(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().query(IndexedKindID::Mail, wordFor(state)));
}

void BM_AllSixIndexes(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = searchDays({&SearchEngine::fetchInDiaryByTextContains, &SearchEngine::fetchInDiaryByEmailsContains,
                                             &SearchEngine::fetchInDiaryByWebsitesContains, &SearchEngine::fetchInDiaryByNewsContains,
                                             &SearchEngine::fetchInDiaryByChatsContains, &SearchEngine::fetchCalendarEventsInDiary},
                                            wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_AllSixIndexes_Floor(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = floorDays(sixIndexKeys, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_PageSearch(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = searchDays({&SearchEngine::fetchInDiaryByPageContains}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_PageSearch_Floor(benchmark::State& state)
{
    labelWord(state);
    qint64 days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = floorDays({QStringLiteral("Page")}, wordFor(state)));
    state.counters["days"] = double(days);
}

void BM_AllSixIndexes_RawFts(benchmark::State& state)
{
    labelWord(state);
    for (auto _ : state) {
        qint64 rows = 0;
        for (const IndexedKindID kind : allSix)
            rows += raw().query(kind, wordFor(state));
        benchmark::DoNotOptimize(rows);
    }
}

const QStringList savedSearchWords = {QStringLiteral("garden"), QStringLiteral("river"), QStringLiteral("coffee"),
                                      QStringLiteral("letter"), QStringLiteral("train")};

// Five saved searches over text and mails; one save of a text entry, then the pass that
// evaluates all five again, until their days are back on the main thread.
void BM_ReevaluateFiveSearchesAfterOneSave(benchmark::State& state)
{
    store::Context& context = bench().diary->context();
    SearchEngine& engine = *bench().engine;
    QList<PredicateSearch*> searches;
    for (const QString& word : savedSearchWords) {
        auto* search = PredicateSearch::insert(&context);
        search->setDiary(bench().diary->diary());
        search->setTitle(word);
        search->setPredicate(store::Predicate::parse(QStringLiteral("Text CONTAINS %@ OR Emails CONTAINS %@"), {word, word}));
        searches.append(search);
    }
    ContextAdditions::save(context);
    for (PredicateSearch* search : searches)
        engine.beginSearch(search);
    auto allDone = [&searches] {
        return std::none_of(searches.cbegin(), searches.cend(), [](PredicateSearch* search) { return search->isFetching() || search->isDirty(); });
    };
    waitUntil([&] { return allDone() && !searches.first()->days().isEmpty(); });
    TextElement* text = bench().diary->diary()->dayWithDate(QDateTime(QDate(2015, 6, 1), QTime(0, 0), Qt::UTC))->textElement();
    int round = 0;
    for (auto _ : state) {
        text->setText(appkit::AttributedText(QStringLiteral("A garden walk, round %1").arg(++round)));
        ContextAdditions::save(context);
        for (PredicateSearch* search : searches)
            search->setIsDirty(true);
        engine.refreshSearch(QStringLiteral("bench"));
        waitUntil(allDone);
    }
    for (PredicateSearch* search : searches)
        engine.endSearch(search);
}

void BM_ReevaluateFiveSearchesAfterOneSave_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 days = 0;
        for (const QString& word : savedSearchWords)
            days += floorDays({QStringLiteral("Text"), QStringLiteral("Emails")}, word);
        benchmark::DoNotOptimize(days);
    }
}

void BM_ReevaluateFiveSearchesAfterOneSave_RawFts(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 rows = 0;
        for (const QString& word : savedSearchWords)
            rows += raw().query(IndexedKindID::Text, word) + raw().query(IndexedKindID::Mail, word);
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

BENCHMARK(BM_BuildIndexes)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BuildIndexes_Floor)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TextSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearch_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearch_RawFts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailSearch_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailSearch_RawFts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSixIndexes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSixIndexes_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSixIndexes_RawFts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSearch_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReevaluateFiveSearchesAfterOneSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReevaluateFiveSearchesAfterOneSave_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReevaluateFiveSearchesAfterOneSave_RawFts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench& shared = bench();
    shared.diary = std::make_unique<benchdiary::BenchDiaryCopy>(environment.homePath() + QStringLiteral("/Database.noindex"));
    // The generated diary has no index files: the engine builds all six from the store.
    QElapsedTimer build;
    build.start();
    shared.engine = std::make_unique<SearchEngine>();
    shared.engine->initWithPath(shared.diary->directory(), &shared.diary->context());
    waitUntil([] { return !bench().engine->isRebuildingIndexes() && bench().engine->rebuildProgress() >= 1.0; });
    // The numbers of the new documents reach the store on the main thread.
    QCoreApplication::processEvents();
    shared.buildSeconds = double(build.nsecsElapsed()) / 1e9;
    shared.engine->index(IndexedKindID::Text)->writeToDisk();
    collectDocuments();
    // The word of the mails that the fewest of them hold.
    shared.rareWord = joined().rareWord(QStringLiteral("mailindex"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.engine->dispose();
    shared.engine.reset();
    shared.diary.reset();
    return 0;
}
