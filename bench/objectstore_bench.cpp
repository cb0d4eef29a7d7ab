// Speed of the diary store on a generated diary of ten years: about 300,000 items.
#include "BenchEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int yearsOfDays = 3650;
constexpr int mailsPerDay = 40;
constexpr int pagesPerDay = 40;

QDateTime firstDay()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
}

store::ManagedObject* make(store::Context& context, const char* entity)
{
    return context.insertNewObject(QString::fromLatin1(entity));
}

// Writes the diary: per day a text, a mail element with 40 mails and a websites element with
// 40 visited pages.
void generate(const QString& directory)
{
    CoreDatabase database(DatabaseModelInfo::diary(), directory);
    if (!database.open())
        qFatal("cannot create the benchmark store");
    store::Context& context = *database.context();
    QElapsedTimer timer;
    timer.start();
    qint64 items = 0;
    for (int d = 0; d < yearsOfDays; ++d) {
        Day* day = Day::insert(&context);
        day->setDate(firstDay().addDays(d));
        TextElement* text = TextElement::insert(&context);
        text->setText(appkit::AttributedText(QStringLiteral("A day like any other, number %1").arg(d)));
        text->setDay(day);
        MailElement* mails = MailElement::insert(&context);
        mails->setDay(day);
        for (int m = 0; m < mailsPerDay; ++m) {
            MailElementItem* mail = MailElementItem::insert(&context);
            mail->setInternalID(QStringLiteral("<%1.%2@example.org>").arg(d).arg(m));
            mail->setFrom(QStringLiteral("sender%1@example.org").arg(m));
            mail->setSubject(QStringLiteral("Subject %1 of day %2").arg(m).arg(d));
            mail->setDate(firstDay().addDays(d).addSecs(m * 600));
            mail->setElement(mails);
        }
        store::ManagedObject* pages = make(context, "WebsitesElement");
        pages->setToOne(QStringLiteral("day"), day);
        for (int p = 0; p < pagesPerDay; ++p) {
            store::ManagedObject* page = make(context, "WebsitesElementItem");
            page->setValue(QStringLiteral("url"), QStringLiteral("https://example.org/%1/%2").arg(d).arg(p));
            page->setValue(QStringLiteral("title"), QStringLiteral("Page %1").arg(p));
            page->setToOne(QStringLiteral("element"), pages);
        }
        items += mailsPerDay + pagesPerDay;
        if (d % 30 == 29) {
            if (!context.save())
                qFatal("cannot save the benchmark store");
            context.reset();
        }
    }
    if (!context.save())
        qFatal("cannot save the benchmark store");
    std::printf("generated %d days with %lld items in %.1f s\n", yearsOfDays, static_cast<long long>(items), timer.elapsed() / 1000.0);
}

struct Store {
    QTemporaryDir folder;
    QString directory = folder.filePath(QStringLiteral("Database.noindex"));
    std::unique_ptr<CoreDatabase> database;

    Store()
    {
        generate(directory);
        database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), directory);
        if (!database->open())
            qFatal("cannot open the benchmark store");
    }
};

Store& sharedStore()
{
    static Store store;
    return store;
}

store::Predicate dayPredicate(int day)
{
    return store::Predicate::withFormat(QStringLiteral("date == %@"), firstDay().addDays(day));
}

void BM_SaveThousandInsertedObjects(benchmark::State& state)
{
    store::Context& context = *sharedStore().database->context();
    Day* day = ContextAdditions::fetchObjectOf<Day>(context, dayPredicate(100));
    MailElement* mails = ContextAdditions::fetchObjectOf<MailElement>(context, store::Predicate::withFormat(QStringLiteral("day == %@"), day));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            MailElementItem* mail = MailElementItem::insert(&context);
            mail->setInternalID(QStringLiteral("<bench.%1.%2>").arg(round).arg(i));
            mail->setSubject(QStringLiteral("Benchmark"));
            mail->setElement(mails);
        }
        ++round;
        state.ResumeTiming();
        if (!context.save())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    context.reset();
}

void BM_FetchOneDaysElements(benchmark::State& state)
{
    store::Context& context = *sharedStore().database->context();
    const store::Entity* elementEntity = context.model().entity(QStringLiteral("Element"));
    for (auto _ : state) {
        state.PauseTiming();
        context.reset();
        Day* day = ContextAdditions::fetchObjectOf<Day>(context, dayPredicate(int(QRandomGenerator::global()->bounded(yearsOfDays))));
        state.ResumeTiming();
        store::FetchRequest request;
        request.entity = elementEntity;
        request.predicate = store::Predicate::withFormat(QStringLiteral("day == %@"), day);
        const auto elements = context.execute(request);
        if (!elements || elements->size() != 3)
            state.SkipWithError("wrong elements");
        benchmark::DoNotOptimize(elements);
    }
}

void BM_FetchDaysOfAYear(benchmark::State& state)
{
    store::Context& context = *sharedStore().database->context();
    for (auto _ : state) {
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
        const auto days = ContextAdditions::fetchObjectsOf<Day>(
            context, store::Predicate::withFormat(QStringLiteral("date >= %@ AND date < %@"), firstDay().addDays(1000), firstDay().addDays(1365)));
        if (days.size() != 365)
            state.SkipWithError("wrong days");
    }
}

void BM_FetchMailsOfAYearThroughTheirDays(benchmark::State& state)
{
    store::Context& context = *sharedStore().database->context();
    for (auto _ : state) {
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
        const auto mails = ContextAdditions::fetchObjectsOf<MailElementItem>(
            context, store::Predicate::withFormat(QStringLiteral("element.day.date >= %@ AND element.day.date < %@"), firstDay().addDays(2000),
                                                  firstDay().addDays(2365)));
        if (mails.size() != 365 * mailsPerDay)
            state.SkipWithError("wrong mails");
    }
}

void BM_OpenStore(benchmark::State& state)
{
    const QString directory = sharedStore().directory;
    for (auto _ : state) {
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        if (!database.open())
            state.SkipWithError("open failed");
        state.PauseTiming();
        database.close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SaveThousandInsertedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchOneDaysElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchDaysOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchMailsOfAYearThroughTheirDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const BenchEnvironment environment;
    // Text entries are rich text, which needs the fonts of a GUI application.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    sharedStore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
