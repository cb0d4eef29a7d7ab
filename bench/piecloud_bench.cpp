// Clouds and pies on the ten-year diary: a whole-diary cloud of the topics and a whole-diary pie
// of the applications, each made by its controller from the store and laid out at a page's size,
// then also drawn once, beside the SQL that counts the same (the topic items per topic of the diary's
// days; the seconds in front per application, with the diary's applications).
#include "FlooredDiaryCopy.h"
#include "LayerRedrawing.h"
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/layers/LayerRenderer.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Shared : benchdiary::FlooredDiaryCopy {
    qint64 firstDay = 0;
    qint64 lastDay = 0;
    Diagram* topicsCloud = nullptr;
    Diagram* applicationsPie = nullptr;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

const QSize pageSize(1000, 700);

Diagram* wholeDiaryDiagram(qint64 type, qint64 data)
{
    Diagram* diagram = Diagram::insert(&shared().diary->context());
    diagram->setType(type);
    diagram->setData(data);
    diagram->setPeriodType(Diagram::PeriodWholeDiary);
    diagram->setDiary(shared().diary->diary());
    return diagram;
}

// The diagram as its page first shows it: its controller made, its layers built from the store
// and laid out at a page's size, and, when asked, drawn into pixels.
void showDiagram(benchmark::State& state, Diagram* diagram, bool draw)
{
    qsizetype names = 0;
    for (auto _ : state) {
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(diagram);
        DiagramLayer* layer = static_cast<LayerDiagramController&>(*controller).layer();
        layer->setFrame(QRectF(QPointF(0, 0), QSizeF(pageSize)));
        layer->layoutIfNeeded();
        if (draw) {
            const QImage frame = appkit::LayerRenderer::renderToImage(*layer, pageSize, 1, 0);
            benchmark::DoNotOptimize(frame.constBits());
        }
        names = layer->sublayers().size();
        DisposeCenter::sharedCenter().disposeRef(&controller);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["sublayers"] = double(names);
}

void BM_TopicsCloudLaidOut(benchmark::State& state)
{
    showDiagram(state, shared().topicsCloud, false);
}

void BM_TopicsCloudDrawn(benchmark::State& state)
{
    showDiagram(state, shared().topicsCloud, true);
}

// The floor: the topic items of the diary's days counted per topic, with the topics' names.
void BM_TopicsCloudDrawn_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT t.Z_PK, t.ZNAME, COUNT(*) FROM ZTOPICELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK"
                                                " JOIN ZDAY d ON e.ZDAY = d.Z_PK JOIN ZTOPIC t ON i.ZTOPIC = t.Z_PK"
                                                " WHERE d.ZDIARY = ? AND d.ZDATE >= ? AND d.ZDATE <= ? GROUP BY t.Z_PK",
                                                {shared().diaryKey, shared().firstDay, shared().lastDay}));
    }
}

void BM_ApplicationsPieLaidOut(benchmark::State& state)
{
    showDiagram(state, shared().applicationsPie, false);
}

void BM_ApplicationsPieDrawn(benchmark::State& state)
{
    showDiagram(state, shared().applicationsPie, true);
}

// The pie's drawing alone: its layers made and laid out once, then every one of them drawn anew
// into each frame.
void BM_ApplicationsPieRedrawn(benchmark::State& state)
{
    std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(shared().applicationsPie);
    DiagramLayer* layer = static_cast<LayerDiagramController&>(*controller).layer();
    layer->setFrame(QRectF(QPointF(0, 0), QSizeF(pageSize)));
    layer->layoutIfNeeded();
    for (auto _ : state) {
        benchdiary::markTreeForDrawing(*layer);
        const QImage frame = appkit::LayerRenderer::renderToImage(*layer, pageSize, 1, 0);
        benchmark::DoNotOptimize(frame.constBits());
    }
    DisposeCenter::sharedCenter().disposeRef(&controller);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The floor: the diary's applications, and their seconds in front summed over the diary's days.
void BM_ApplicationsPieDrawn_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT * FROM ZAPPLICATION WHERE ZDIARY = ?", {shared().diaryKey}));
        benchmark::DoNotOptimize(floor.readRows("SELECT i.ZAPPLICATION, SUM(i.ZACTIVEDURATION) FROM ZAPPLICATIONSUSAGEELEMENTITEM i"
                                                " JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK"
                                                " WHERE i.ZACTIVEDURATION > 0 AND d.ZDIARY = ? AND d.ZDATE >= ? AND d.ZDATE <= ?"
                                                " GROUP BY i.ZAPPLICATION",
                                                {shared().diaryKey, shared().firstDay, shared().lastDay}));
    }
}

} // namespace

BENCHMARK(BM_TopicsCloudLaidOut)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TopicsCloudDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TopicsCloudDrawn_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ApplicationsPieLaidOut)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ApplicationsPieDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ApplicationsPieRedrawn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ApplicationsPieDrawn_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);

    Shared& bench = shared();
    bench.open();
    const QDateTime first = benchdiary::SharedBenchDiary::firstDay();
    bench.firstDay = first.toMSecsSinceEpoch();
    bench.lastDay = first.addDays(benchdiary::SharedBenchDiary::dayCount() - 1).toMSecsSinceEpoch();
    bench.topicsCloud = wholeDiaryDiagram(Diagram::Cloud, Diagram::Topics);
    bench.applicationsPie = wholeDiaryDiagram(Diagram::Pie, Diagram::ApplicationUsage);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.close();
    return 0;
}
