// Diagrams on the ten-year diary: the period of a whole-diary diagram computed from the store,
// beside the same two rows read with SQLite; the ten years cut into their 3,652 days, with and
// without their labels, beside a plain loop over the same dates; a diagram's page built and
// drawn once, as a row chosen in the sidebar shows it; and the diagram sheet opened.
#include "FlooredDiaryCopy.h"
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/diagrams/page/DiagramView.h"
#include "MacOS/diagrams/page/DiagramViewController.h"
#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"
#include "MacOS/diagrams/periods/DiagramSubPeriods.h"
#include "MacOS/diagrams/sheet/NewDiagramSheetController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Window.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Shared : benchdiary::FlooredDiaryCopy {
    // Over the whole diary, drawn as bars: the page's period is read from the store.
    Diagram* wholeDiary = nullptr;
    // Whole days of the ten years, split by day.
    Diagram* daily = nullptr;
    QDateTime first;
    QDateTime last;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

void BM_WholeDiaryPeriod(benchmark::State& state)
{
    QDateTime from;
    QDateTime to;
    for (auto _ : state)
        DiagramPeriodCalculator::periodOfDiagram(shared().wholeDiary, &from, &to);
    state.counters["days"] = double(from.daysTo(to) + 1);
}

// The floor: the diary's first and last day with SQLite alone.
void BM_WholeDiaryPeriod_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT * FROM ZDAY WHERE ZDIARY = ? ORDER BY ZDATE ASC LIMIT 1", {shared().diaryKey}));
        benchmark::DoNotOptimize(floor.readRows("SELECT * FROM ZDAY WHERE ZDIARY = ? ORDER BY ZDATE DESC LIMIT 1", {shared().diaryKey}));
    }
}

// The ten years cut into days, as the bars and lines of a daily diagram walk them.
void BM_DailyPeriods(benchmark::State& state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(shared().first, shared().last, Diagram::SplitDay);
        count = periods.size();
        benchmark::DoNotOptimize(periods.constData());
    }
    state.counters["periods"] = double(count);
}

// The floor: a plain loop over the same days.
void BM_DailyPeriods_Floor(benchmark::State& state)
{
    const QDate first = shared().first.date();
    const QDate last = shared().last.date();
    qsizetype count = 0;
    for (auto _ : state) {
        QList<DiagramSubPeriod> periods;
        periods.reserve(first.daysTo(last) + 1);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
            periods.append({midnight, midnight});
        }
        count = periods.size();
        benchmark::DoNotOptimize(periods.constData());
    }
    state.counters["periods"] = double(count);
}

// The same with each day's label, as the columns of the diagram show them.
void BM_DailyPeriodsLabelled(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(shared().first, shared().last, Diagram::SplitDay);
        QStringList labels;
        labels.reserve(periods.size());
        for (const DiagramSubPeriod& period : periods)
            labels.append(DiagramPeriodStrings::labelForDate(period.first, shared().daily));
        benchmark::DoNotOptimize(labels.constData());
    }
}

// The floor: the plain loop, each day formatted in the locale's long style.
void BM_DailyPeriodsLabelled_Floor(benchmark::State& state)
{
    const QDate first = shared().first.date();
    const QDate last = shared().last.date();
    const QLocale locale;
    const QString pattern = locale.dateFormat(QLocale::LongFormat);
    for (auto _ : state) {
        QStringList labels;
        labels.reserve(first.daysTo(last) + 1);
        for (QDate day = first; day <= last; day = day.addDays(1))
            labels.append(locale.toString(day, pattern));
        benchmark::DoNotOptimize(labels.constData());
    }
}

// A diagram's page made, its period read from the store, and drawn once at a window's size.
void BM_DiagramPageShown(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<DiagramViewController>();
        page->initWithDiagram(shared().wholeDiary);
        page->view()->resize(1000, 700);
        const QImage frame = page->diagramView()->renderedImage();
        benchmark::DoNotOptimize(frame.constBits());
        DisposeCenter::sharedCenter().disposeRef(&page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The diagram sheet made, its controls filled and laid out, and shown on a window.
void BM_DiagramSheetOpens(benchmark::State& state)
{
    appkit::Window document;
    document.resize(1000, 700);
    document.show();
    for (auto _ : state) {
        NewDiagramSheetController* sheet = NewDiagramSheetController::beginSheet(shared().diary->diary(), shared().daily, &document);
        QCoreApplication::processEvents();
        state.PauseTiming();
        sheet->cancel();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_WholeDiaryPeriod)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_WholeDiaryPeriod_Floor)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DailyPeriods)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DailyPeriods_Floor)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DailyPeriodsLabelled)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DailyPeriodsLabelled_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DiagramPageShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DiagramSheetOpens)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);

    Shared& bench = shared();
    bench.open();
    bench.first = benchdiary::SharedBenchDiary::firstDay();
    bench.last = bench.first.addDays(benchdiary::SharedBenchDiary::dayCount() - 1);

    store::Context* context = &bench.diary->context();
    bench.wholeDiary = Diagram::insert(context);
    bench.wholeDiary->setData(Diagram::Feeling);
    bench.wholeDiary->setType(Diagram::Bar);
    bench.wholeDiary->setPeriodType(Diagram::PeriodWholeDiary);
    bench.wholeDiary->setDiary(bench.diary->diary());
    bench.daily = Diagram::insert(context);
    bench.daily->setData(Diagram::Feeling);
    bench.daily->setType(Diagram::Lines);
    bench.daily->setPeriodType(Diagram::PeriodCustomRange);
    bench.daily->setPeriodStartDate(bench.first);
    bench.daily->setPeriodEndDate(bench.last);
    bench.daily->setSplitUnit(Diagram::SplitDay);
    bench.daily->setDiary(bench.diary->diary());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.close();
    return 0;
}
